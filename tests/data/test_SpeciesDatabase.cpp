// Copy, renewal and connection of the species database's working copy.

#include "data/SpeciesDatabase.h"
#include "data/modAppSpecific.h"
#include "services/AppInfo.h"
#include "tests/support/DbFixtures.h"
#include "tests/support/ScriptedUiServices.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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

enum class Working { Missing, Edition, Garbage };
enum class Package { Edition, FileMissing, NoSupportFolder };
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
    {"equal edition by number stays", Working::Edition, "00014", Package::Edition, "14", 0,
     EndsAs::Unchanged, "00014", nullptr},
    {"higher edition stays", Working::Edition, "15", Package::Edition, "14", 0, EndsAs::Unchanged, "15",
     nullptr},
    {"empty edition is renewed", Working::Edition, "", Package::Edition, "14", 0, EndsAs::Packaged, "14",
     nullptr},
    {"garbage working copy is renewed", Working::Garbage, "", Package::Edition, "14", 0,
     EndsAs::Packaged, "14", nullptr},
    {"empty packaged edition refuses", Working::Edition, "13", Package::Edition, "", 108,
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
        if (c.package == Package::Edition)
            writeCatalogue(packaged, QString::fromLatin1(c.packagedEdition));

        ASSERT_TRUE(QDir().mkpath(env.programSupport()));
        const QString working = env.programSupport() + QStringLiteral("/kvdDataFile.vdb");
        if (c.working == Working::Edition) {
            writeCatalogue(working, QString::fromLatin1(c.workingEdition));
        } else if (c.working == Working::Garbage) {
            ASSERT_TRUE(DbFixtures::writeGarbage(working));
        }
        const QByteArray packagedBefore = contentsOf(packaged);
        const QByteArray workingBefore = contentsOf(working);

        EXPECT_EQ(funConnectToMainDB(), c.result);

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
