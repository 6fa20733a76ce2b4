// Copy, renewal and connection of the species database's working copy.

#include "data/SpeciesDatabase.h"
#include "data/modAppSpecific.h"
#include "services/AppInfo.h"
#include "tests/support/DbFixtures.h"
#include "tests/support/Fifo.h"
#include "tests/support/ScriptedUiServices.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace modAppSpecific;

namespace {

// A small catalogue whose dbEdition holds `edition`.
void writeCatalogue(const QString &path, const QString &edition)
{
    CatalogueData rows = DbFixtures::smallCatalogue();
    rows.editions = {edition};
    QString error;
    ASSERT_TRUE(DbFixtures::writeSpeciesDatabase(path, rows, &error)) << error.toStdString();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the first page of the species table: the edition still reads,
// every read of the species fails.
void damageSpeciesPages(const QString &path)
{
    int page = 0;
    int pageSize = 0;
    {
        SqlDatabase db;
        ASSERT_TRUE(db.open(path, SqlDatabase::OpenMode::ReadOnly));
        page = db.select(QStringLiteral("select rootpage from sqlite_master where name = 'species'")).field(0, 0).toInt();
        pageSize = db.select(QStringLiteral("pragma page_size")).field(0, 0).toInt();
    }
    ASSERT_GT(page, 1);
    ASSERT_GT(pageSize, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\xa5')), pageSize);
}

enum class Working { Missing, Edition, Garbage, DamagedSpecies, Fifo, PackagedCopy, EmptyPackagedCopy };
enum class Package { Edition, Empty, FileMissing, NoSupportFolder };
enum class EndsAs { Packaged, Unchanged, Missing };

struct EditionCase {
    const char *name;
    Working working;
    const char *workingEdition;
    Package package;
    const char *packagedEdition;
    int result;
    EndsAs workingEndsAs;
    const char *editionInUse; // funGetDBEdition after success
    const char *logLine;      // expected system-log line, or nullptr
};

const EditionCase editionCases[] = {
    {"first start copies the packaged file", Working::Missing, "", Package::Edition, "14", 0,
     EndsAs::Packaged, "14", nullptr},
    {"lower edition is renewed", Working::Edition, "13", Package::Edition, "14", 0, EndsAs::Packaged,
     "14", nullptr},
    {"a copy of the packaged file stays", Working::PackagedCopy, "", Package::Edition, "14", 0,
     EndsAs::Unchanged, "14", nullptr},
    {"equal edition by number stays", Working::Edition, "00014", Package::Edition, "14", 0,
     EndsAs::Unchanged, "00014", nullptr},
    {"higher edition stays", Working::Edition, "15", Package::Edition, "14", 0, EndsAs::Unchanged, "15",
     nullptr},
    {"empty edition is renewed", Working::Edition, "", Package::Edition, "14", 0, EndsAs::Packaged, "14",
     nullptr},
    {"garbage working copy is renewed", Working::Garbage, "", Package::Edition, "14", 0,
     EndsAs::Packaged, "14", nullptr},
    {"same edition with damaged species pages is renewed", Working::DamagedSpecies, "14", Package::Edition,
     "14", 0, EndsAs::Packaged, "14", nullptr},
    {"higher edition with damaged species pages is renewed", Working::DamagedSpecies, "15", Package::Edition,
     "14", 0, EndsAs::Packaged, "14", nullptr},
    {"a FIFO in the working copy's place is renewed", Working::Fifo, "", Package::Edition, "14", 0,
     EndsAs::Packaged, "14", nullptr},
    {"empty packaged edition refuses", Working::Edition, "13", Package::Edition, "", 108,
     EndsAs::Unchanged, "", nullptr},
    {"a copy of a packaged file without edition refuses", Working::PackagedCopy, "", Package::Edition, "", 108,
     EndsAs::Unchanged, "", nullptr},
    {"an empty packaged file and its copy refuse", Working::EmptyPackagedCopy, "", Package::Empty, "", 108,
     EndsAs::Unchanged, "", nullptr},
    {"packaged file missing", Working::Edition, "13", Package::FileMissing, "", 117, EndsAs::Unchanged,
     "", nullptr},
    {"package support folder missing", Working::Missing, "", Package::NoSupportFolder, "", 116,
     EndsAs::Missing, "", "Could not get Support folder."},
};

} // namespace

TEST(SpeciesDatabase, EditionTableDecidesTheWorkingCopy)
{
    for (const EditionCase &c : editionCases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        ScriptedUiServices scripted;

        const QString contents = env.tempPath(QStringLiteral("package"));
        const QString support = contents + QStringLiteral("/Support");
        ASSERT_TRUE(QDir().mkpath(c.package == Package::NoSupportFolder ? contents : support));
        AppInfo::setContentsFolder(contents);
        const QString packaged = support + QStringLiteral("/kvdDataFile.vdb");
        if (c.package == Package::Edition) {
            writeCatalogue(packaged, QString::fromLatin1(c.packagedEdition));
        } else if (c.package == Package::Empty) {
            ASSERT_TRUE(QFile(packaged).open(QIODevice::WriteOnly));
        }

        ASSERT_TRUE(QDir().mkpath(env.programSupport()));
        const QString working = env.programSupport() + QStringLiteral("/kvdDataFile.vdb");
        std::optional<Fifo> fifo;
        if (c.working == Working::Edition || c.working == Working::DamagedSpecies) {
            writeCatalogue(working, QString::fromLatin1(c.workingEdition));
            if (c.working == Working::DamagedSpecies)
                damageSpeciesPages(working);
        } else if (c.working == Working::PackagedCopy || c.working == Working::EmptyPackagedCopy) {
            ASSERT_TRUE(QFile::copy(packaged, working));
        } else if (c.working == Working::Garbage) {
            ASSERT_TRUE(DbFixtures::writeGarbage(working));
        } else if (c.working == Working::Fifo) {
            fifo.emplace(working);
            ASSERT_TRUE(fifo->created());
        }
        const QByteArray packagedBefore = contentsOf(packaged);
        const QByteArray workingBefore = fifo ? QByteArray() : contentsOf(working);

        EXPECT_EQ(funConnectToMainDB(), c.result);
        if (fifo) {
            EXPECT_FALSE(fifo->stuckReader());
        }

        switch (c.workingEndsAs) {
        case EndsAs::Packaged:
            EXPECT_EQ(contentsOf(working), packagedBefore);
            break;
        case EndsAs::Unchanged:
            EXPECT_EQ(contentsOf(working), workingBefore);
            break;
        case EndsAs::Missing:
            EXPECT_FALSE(QFile::exists(working));
            break;
        }
        if (c.result == 0) {
            ASSERT_TRUE(dbDatabase);
            EXPECT_EQ(dbDatabase->path(), working);
            EXPECT_EQ(funGetDBEdition(), QString::fromLatin1(c.editionInUse));
            // Opened read-only: the program never writes its catalogue.
            EXPECT_FALSE(dbDatabase->execute(QStringLiteral("delete from dbEdition")));
        } else {
            EXPECT_FALSE(dbDatabase);
        }
        const QStringList logLines = scripted.logLines();
        if (c.logLine)
            EXPECT_TRUE(logLines.size() == 1 && logLines.constFirst().endsWith(QLatin1String(c.logLine)))
                << logLines.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(logLines.isEmpty());
        EXPECT_TRUE(scripted.messages().isEmpty());
    }
}

TEST(SpeciesDatabase, EditionIsEmptyWithoutAnEditionRow)
{
    for (const bool hasTable : {true, false}) {
        SCOPED_TRACE(hasTable ? "table without rows" : "no table");
        TestEnvironment env;
        ScriptedUiServices scripted;
        const QString path = env.tempPath(QStringLiteral("catalogue.vdb"));
        CatalogueData rows = DbFixtures::smallCatalogue();
        rows.editions.clear();
        rows.hasEditionTable = hasTable;
        ASSERT_TRUE(DbFixtures::writeSpeciesDatabase(path, rows));
        dbDatabase = std::make_unique<SqlDatabase>();
        ASSERT_TRUE(dbDatabase->open(path, SqlDatabase::OpenMode::ReadOnly));
        EXPECT_EQ(funGetDBEdition(), QString());
    }
}

TEST(SpeciesDatabase, PackageFolderIsLookedUpOnce)
{
    TestEnvironment env;
    ScriptedUiServices scripted;
    const QString contents = env.tempPath(QStringLiteral("package"));
    ASSERT_TRUE(QDir().mkpath(contents + QStringLiteral("/Support")));
    AppInfo::setContentsFolder(contents);
    const QString first = funGetPackageDBFile(QStringLiteral("kvdDataFile.vdb"));
    EXPECT_EQ(first, contents + QStringLiteral("/Support/kvdDataFile.vdb"));

    AppInfo::setContentsFolder(env.tempPath(QStringLiteral("elsewhere")));
    EXPECT_EQ(funGetPackageDBFile(QStringLiteral("kvdDataFile.vdb")), first);
    EXPECT_TRUE(scripted.logLines().isEmpty());
}
