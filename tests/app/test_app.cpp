#include "app/app.h"
#include "data/modAppSpecific.h"
#include "mainwindow/winMainEntry.h"
#include "services/AppInfo.h"
#include "services/AppLifecycle.h"
#include "services/SqlDatabase.h"
#include "services/modGeneral.h"
#include "services/modNVPrefs.h"
#include "tests/support/PrefsFile.h"
#include "widgets/Pictures.h"
#include "widgets/SpeciesGrid.h"

#include "tests/support/DbFixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReadOnlyMount.h"
#include "tests/support/ScriptedUiServices.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using modAppSpecific::MasterListing;

// Exit code of the event loop when start-up ran to its end without quitting.
constexpr int StartedUp = 7;

QByteArray prefLine(const QString &key, const QString &value)
{
    return (key + QLatin1Char(':') + value).toUtf8().toBase64() + '\n';
}


QStringList column(const MasterListing &listing, int index)
{
    QStringList texts;
    for (const auto &row : listing)
        texts << row[static_cast<std::size_t>(index)];
    return texts;
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_packageDir.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        Pictures::resetForTests();
    }

    void TearDown() override
    {
        if (winMainEntry::exists())
            winMainEntry::destroyForTests();
        modAppSpecific::closeDatabases();
        if (m_oldRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    // A package of our own whose species database holds these rows
    // (none at all when `rows` is null).
    void usePackage(const CatalogueData *rows)
    {
        const QDir package(m_packageDir.path());
        package.mkpath(QStringLiteral("Support"));
        package.mkpath(QStringLiteral("Resources"));
        if (rows) {
            ASSERT_TRUE(DbFixtures::writeSpeciesDatabase(package.filePath(QStringLiteral("Support/kvdDataFile.vdb")),
                                                         *rows));
        }
        AppInfo::setContentsFolder(package.path());
    }

    void usePrefs(const QByteArray &content)
    {
        QFile file(m_environment.applicationSupport() + QStringLiteral("/nvqprfsx.prf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString prefsFile() const { return m_environment.applicationSupport() + QStringLiteral("/nvqprfsx.prf"); }

    // Runs Event_Open inside the event loop, as the program does: true when
    // start-up ran to its end, false when it asked the loop to end.
    bool startUp(app &application)
    {
        QTimer::singleShot(0, &application, [&application] {
            application.Event_Open();
            if (!AppLifecycle::isQuitting())
                QCoreApplication::exit(StartedUp);
        });
        const int status = QCoreApplication::exec();
        EXPECT_TRUE(status == StartedUp || (status == 0 && AppLifecycle::isQuitting()));
        return status == StartedUp;
    }

    // The program state as a new process starts with it; files stay.
    void newRun()
    {
        if (winMainEntry::exists())
            winMainEntry::destroyForTests();
        modAppSpecific::resetState();
        modNVPrefs::modNVPrefsEngine::resetForTests();
        AppLifecycle::resetForTests();
        modGeneral::fApplSuppFolder.clear();
        m_ui.shown.clear();
    }

    TestEnvironment m_environment;
    ScriptedUiServices m_ui;
    QTemporaryDir m_runtime;
    QTemporaryDir m_packageDir;
    QByteArray m_oldRuntime;
};

TEST_F(StartUp, FirstStartMakesTheDatabasesAndShowsTheFallbackZone)
{
    const CatalogueData rows = DbFixtures::smallCatalogue();
    usePackage(&rows);
    app application;
    ASSERT_TRUE(startUp(application));

    EXPECT_TRUE(m_ui.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(m_environment.programSupport() + QStringLiteral("/kvdDataFile.vdb")).isFile());
    EXPECT_TRUE(QFileInfo(m_environment.programSupport() + QStringLiteral("/kvdLocalDataFile.vdb")).isFile());
    ASSERT_TRUE(modAppSpecific::dbDatabase);
    EXPECT_TRUE(modAppSpecific::dbCustomDB);
    EXPECT_EQ(modAppSpecific::strDBEdition, QStringLiteral("00014"));
    EXPECT_EQ(modAppSpecific::strCurrentZone, QStringLiteral("00001"));
    EXPECT_EQ(modAppSpecific::strLineDelimiter, QStringLiteral("\n"));
    // Taxonomic order, the default.
    EXPECT_EQ(column(modAppSpecific::arryMasterListing, modAppSpecific::colDescription),
              QStringList({QStringLiteral("Canada Goose"), QStringLiteral("Mallard"), QStringLiteral("Common Loon"),
                           QStringLiteral("Blue Jay")}));

    ASSERT_TRUE(winMainEntry::exists());
    winMainEntry &window = winMainEntry::instance();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lbSpeciesList()->rowCount(), 4);
    EXPECT_EQ(window.lbSpeciesList()->cell(0, 0), QStringLiteral("Canada Goose"));
    EXPECT_EQ(window.intLBMainSpeciesSelected, 0);
    EXPECT_EQ(window.lbSpeciesList()->heading(0), QStringLiteral("Species"));
    EXPECT_TRUE(application.startedUp());

    // Both default font names stand for the desktop's general font.
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_TRUE(modAppSpecific::strDefFont == QStringLiteral("Geneva")
                || modAppSpecific::strDefFont == QStringLiteral("Apple Gothic"));
    EXPECT_EQ(QFont::substitute(QStringLiteral("Geneva")).compare(general, Qt::CaseInsensitive), 0);
    EXPECT_EQ(QFont::substitute(QStringLiteral("Apple Gothic")).compare(general, Qt::CaseInsensitive), 0);
}

TEST_F(StartUp, StoredZoneAndSortOrderAreUsed)
{
    struct Row {
        const char *name;
        QString storedZone, storedSort;
        QString zone;
        QStringList descriptions;
    };
    const Row rows[] = {
        {"second zone, alphabetical", QStringLiteral("00002"), QStringLiteral("1"), QStringLiteral("00002"),
         {QStringLiteral("Common Loon"), QStringLiteral("European Robin"), QStringLiteral("Mallard")}},
        {"second zone, taxonomic", QStringLiteral("00002"), QStringLiteral("2"), QStringLiteral("00002"),
         {QStringLiteral("Mallard"), QStringLiteral("Common Loon"), QStringLiteral("European Robin")}},
        {"unknown zone falls back", QStringLiteral("00099"), QStringLiteral("1"), QStringLiteral("00001"),
         {QStringLiteral("Blue Jay"), QStringLiteral("Canada Goose"), QStringLiteral("Common Loon"),
          QStringLiteral("Mallard")}},
        // The custom lists are there, but no such custom zone.
        {"custom zone not present", QStringLiteral("C0001"), QStringLiteral("2"), QStringLiteral("00001"),
         {QStringLiteral("Canada Goose"), QStringLiteral("Mallard"), QStringLiteral("Common Loon"),
          QStringLiteral("Blue Jay")}},
    };
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        newRun();
        usePrefs(prefLine(QStringLiteral("SelectedZone"), row.storedZone)
                 + prefLine(QStringLiteral("SortOrder"), row.storedSort));
        app application;
        ASSERT_TRUE(startUp(application));
        EXPECT_TRUE(m_ui.shown.isEmpty());
        EXPECT_EQ(modAppSpecific::strCurrentZone, row.zone);
        EXPECT_EQ(modNVPrefs::funAccessPref(QStringLiteral("SelectedZone")), row.zone);
        EXPECT_EQ(column(modAppSpecific::arryMasterListing, modAppSpecific::colDescription), row.descriptions);
        winMainEntry &window = winMainEntry::instance();
        ASSERT_EQ(window.lbSpeciesList()->rowCount(), row.descriptions.size());
        EXPECT_EQ(window.lbSpeciesList()->cell(0, 0), row.descriptions.value(0));

        application.Event_Close();
        EXPECT_EQ(readPrefsFile(prefsFile()).value(QStringLiteral("SelectedZone")), row.zone);
        EXPECT_EQ(readPrefsFile(prefsFile()).value(QStringLiteral("SortOrder")), row.storedSort);
    }
}

TEST_F(StartUp, FatalFailuresShowTheirMessageCloseTheDatabasesAndEndTheLoop)
{
    struct Row {
        const char *name;
        std::function<void(CatalogueData &)> change; // nothing: no packaged database at all
        ShownItem::Kind kind;
        QString message;
    };
    const QString tooOld = QStringLiteral(
        "Error: This version of the application requires a Database Edition of at least 00014.");
    const Row rows[] = {
        {"no packaged species database", nullptr, ShownItem::MessageDialog,
         QStringLiteral("Could not connect to the main DB. Error code was: 117")},
        {"edition 13", [](CatalogueData &c) { c.editions = {QStringLiteral("00013")}; }, ShownItem::MessageBox,
         tooOld},
        {"edition that is no number", [](CatalogueData &c) { c.editions = {QStringLiteral("new")}; },
         ShownItem::MessageBox, tooOld},
        {"no edition", [](CatalogueData &c) { c.editions = {QString()}; }, ShownItem::MessageBox,
         QStringLiteral("Error:  An error occurred when retrieving the DB Edition.")},
        {"no zones", [](CatalogueData &c) { c.zones.clear(); c.members.clear(); }, ShownItem::MessageBox,
         QStringLiteral("Error:  An error occurred when retrieving zones.")},
        {"fallback zone without species",
         [](CatalogueData &c) {
             std::erase_if(c.members, [](const CatalogueMember &m) { return m.zoneCode == QLatin1String("00001"); });
         },
         ShownItem::MessageBox, QStringLiteral("Error:  An error occurred when retrieving the listing.")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        newRun();
        QFile::remove(m_environment.programSupport() + QStringLiteral("/kvdDataFile.vdb"));
        CatalogueData catalogue = DbFixtures::smallCatalogue();
        if (row.change) {
            row.change(catalogue);
            usePackage(&catalogue);
        } else {
            QFile::remove(m_packageDir.filePath(QStringLiteral("Support/kvdDataFile.vdb")));
            usePackage(nullptr);
        }
        app application;
        EXPECT_FALSE(startUp(application));
        ASSERT_EQ(m_ui.shown.size(), 1);
        EXPECT_EQ(m_ui.shown.at(0).kind, row.kind);
        EXPECT_EQ(m_ui.shown.at(0).text, row.message);
        if (row.kind == ShownItem::MessageDialog) {
            EXPECT_EQ(m_ui.shown.at(0).request.icon, 2);
            EXPECT_EQ(m_ui.shown.at(0).request.title, QStringLiteral("Unexpected Error"));
            EXPECT_EQ(m_ui.shown.at(0).request.actionCaption, QStringLiteral("Ok"));
        }
        EXPECT_FALSE(modAppSpecific::dbDatabase);
        EXPECT_FALSE(modAppSpecific::dbCustomDB);
        EXPECT_FALSE(winMainEntry::exists());
        EXPECT_FALSE(application.startedUp());
    }
}

TEST_F(StartUp, LowScreenWarnsAndStartUpGoesOn)
{
    struct Row {
        int height;
        bool warns;
    };
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    for (const Row row : {Row{599, true}, Row{600, false}, Row{400, true}}) {
        SCOPED_TRACE(row.height);
        newRun();
        m_ui.screen = row.height;
        app application;
        EXPECT_TRUE(startUp(application));
        EXPECT_EQ(m_ui.messages(),
                  row.warns ? QStringList({QStringLiteral("Rerododod requires a monitor resolution of at least 800 X 600.")})
                            : QStringList());
        EXPECT_TRUE(winMainEntry::exists() && winMainEntry::instance().isVisible());
    }
}

TEST_F(StartUp, UnreadableCustomListsWarnAndTheProgramRunsWithoutThem)
{
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    {
        app first;
        ASSERT_TRUE(startUp(first));
        first.Event_Close();
    }
    newRun();
    {
        SqlDatabase custom;
        ASSERT_TRUE(custom.open(m_environment.programSupport() + QStringLiteral("/kvdLocalDataFile.vdb"),
                                SqlDatabase::OpenMode::ReadWrite));
        ASSERT_TRUE(custom.execute(QStringLiteral("drop table localzones")));
        custom.close();
    }
    app application;
    ASSERT_TRUE(startUp(application));
    EXPECT_EQ(m_ui.messages(),
              QStringList({QStringLiteral("Error: Could not retrieve your custom lists. They will not be available.")}));
    EXPECT_EQ(m_ui.shown.at(0).kind, ShownItem::MessageDialog);
    EXPECT_EQ(m_ui.shown.at(0).request.icon, 2);
    EXPECT_FALSE(modAppSpecific::dbCustomDB);
    EXPECT_TRUE(modAppSpecific::dbDatabase);
    EXPECT_EQ(modAppSpecific::strCurrentZone, QStringLiteral("00001"));
}

// The stored zone is shown when it can be listed, an empty custom list
// included; a stored zone that cannot be listed (or a custom one while the
// custom lists are unavailable) gives way to the fallback zone, which is
// stored.
TEST_F(StartUp, StoredCustomZoneIsShownOrGivesWayToTheFallback)
{
    struct Row {
        const char *name;
        QStringList members;                   // of the stored custom list C0001
        std::function<void(SqlDatabase &)> spoil; // on the custom database, before the start
        bool readOnly;                         // the custom database write-protected
        QString zone;
        int rows;
        QStringList messages;
    };
    const QString customFile = m_environment.programSupport() + QStringLiteral("/kvdLocalDataFile.vdb");
    const QString readOnlyNotice = QStringLiteral("Your custom checklists are not available: the file ") + customFile
        + QStringLiteral(" can be read but not changed. It has been left as it is.");
    const Row rows[] = {
        {"custom list", {QStringLiteral("000002")}, nullptr, false, QStringLiteral("C0001"), 1, {}},
        {"custom list without species", {}, nullptr, false, QStringLiteral("C0001"), 0, {}},
        {"members cannot be read", {QStringLiteral("000002")},
         [](SqlDatabase &db) { ASSERT_TRUE(db.execute(QStringLiteral("drop table localzonedata"))); }, false,
         QStringLiteral("00001"), 4, {}},
        {"custom database write-protected", {QStringLiteral("000002")}, nullptr, true, QStringLiteral("00001"), 4,
         {readOnlyNotice}},
    };
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        newRun();
        QFile::remove(customFile);
        {
            app first;
            ASSERT_TRUE(startUp(first));
            first.Event_Close();
        }
        newRun();
        {
            SqlDatabase custom;
            ASSERT_TRUE(custom.open(customFile, SqlDatabase::OpenMode::ReadWrite));
            ASSERT_TRUE(custom.execute(QStringLiteral("insert into localzones values "
                                                      "('C0001', 'Garden', 'Garden', 2, 'id', 'mod')")));
            for (const QString &member : row.members)
                ASSERT_TRUE(custom.execute(QStringLiteral("insert into localzonedata values ('C0001', ?)"), {member}));
            if (row.spoil)
                row.spoil(custom);
        }
        usePrefs(prefLine(QStringLiteral("SelectedZone"), QStringLiteral("C0001")));
        std::unique_ptr<ReadOnlyMount> mount;
        if (row.readOnly) {
            mount = std::make_unique<ReadOnlyMount>(customFile);
            if (!mount->isActive())
                GTEST_SKIP() << ReadOnlyMount::unavailableReason().toStdString();
        }

        app application;
        ASSERT_TRUE(startUp(application));
        EXPECT_EQ(m_ui.messages(), row.messages);
        EXPECT_EQ(bool(modAppSpecific::dbCustomDB), !row.readOnly);
        EXPECT_EQ(modAppSpecific::strCurrentZone, row.zone);
        EXPECT_EQ(modAppSpecific::arryMasterListing.size(), static_cast<std::size_t>(row.rows));
        ASSERT_TRUE(winMainEntry::exists());
        EXPECT_EQ(winMainEntry::instance().lbSpeciesList()->rowCount(), row.rows);
        EXPECT_EQ(winMainEntry::instance().pmZones()->currentData().toString(), row.zone);
        application.Event_Close();
        EXPECT_EQ(readPrefsFile(prefsFile()).value(QStringLiteral("SelectedZone")), row.zone);
    }
}

TEST_F(StartUp, ShutdownClosesTheConnectionsAndWritesThePreferences)
{
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    app application;
    ASSERT_TRUE(startUp(application));
    ASSERT_FALSE(QFileInfo::exists(prefsFile()));
    ASSERT_TRUE(modNVPrefs::funAccessPref(QStringLiteral("SortOrder"), QStringLiteral("1")));

    application.Event_Close();
    EXPECT_FALSE(modAppSpecific::dbDatabase->isOpen());
    EXPECT_FALSE(modAppSpecific::dbCustomDB->isOpen());
    const QMap<QString, QString> prefs = readPrefsFile(prefsFile());
    EXPECT_EQ(prefs.value(QStringLiteral("SortOrder")), QStringLiteral("1"));
    EXPECT_EQ(prefs.value(QStringLiteral("SelectedZone")), QStringLiteral("00001"));

    // Again, with the connections gone (the main window closed them): the
    // preferences are still written.
    modAppSpecific::closeDatabases();
    ASSERT_TRUE(modNVPrefs::funAccessPref(QStringLiteral("SortOrder"), QStringLiteral("2")));
    application.Event_Close();
    EXPECT_EQ(readPrefsFile(prefsFile()).value(QStringLiteral("SortOrder")), QStringLiteral("2"));
}

TEST_F(StartUp, DocumentsOfTheLaunchAreCheckedAndOpenedAfterStartUp)
{
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    QTemporaryDir files;
    QFile corrupt(files.filePath(QStringLiteral("corrupt.pqf")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("<not a checklist");
    corrupt.close();
    QFile text(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();

    app application;
    application.setLaunchDocuments({files.filePath(QStringLiteral("notes.txt")),
                                    files.filePath(QStringLiteral("missing.pql")),
                                    files.filePath(QStringLiteral("corrupt.pqf"))});
    ASSERT_TRUE(startUp(application));
    // Only the checklist file was opened; its opening refused it with a
    // message of its own.
    EXPECT_EQ(m_ui.messages().size(), 1);
}

TEST_F(StartUp, DocumentThatCannotBeReadShowsTheFileError)
{
    const CatalogueData catalogue = DbFixtures::smallCatalogue();
    usePackage(&catalogue);
    app application;
    ASSERT_TRUE(startUp(application));
    m_ui.cursor = CursorShape::Wait;

    // A version-1 file that is not there: its opening reports no message of its own.
    application.Event_OpenDocument(m_packageDir.filePath(QStringLiteral("gone.pql")));
    ASSERT_EQ(m_ui.shown.size(), 1);
    const ShownItem &shown = m_ui.shown.at(0);
    EXPECT_EQ(shown.kind, ShownItem::MessageDialog);
    EXPECT_EQ(shown.text, QStringLiteral("Error:  The file could not be opened. It could be corrupt, not really a "
                                         "Rerododod Checklist, or may already be in use by another application."));
    EXPECT_EQ(shown.request.title, QStringLiteral("File Error"));
    EXPECT_EQ(shown.request.icon, 1);
    EXPECT_FALSE(shown.request.showCancel);
    EXPECT_EQ(m_ui.cursor, CursorShape::Standard);

    // No file: nothing at all.
    application.Event_OpenDocument(QString());
    EXPECT_EQ(m_ui.shown.size(), 1);
}

TEST(SystemVersion, KernelReleaseAsOneNumber)
{
    struct Row {
        const char *release;
        int number;
    };
    const Row rows[] = {
        {"10.4.11", 10411},        {"6.1.0-18-amd64", 610}, {"6.10.14-arch1-1", 61014},
        {"5.15.153.1-microsoft-standard-WSL2", 515153},     {"4.19", 4190},
        {"", 0},                   {"weird", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.release);
        EXPECT_EQ(app::funSystemVersionNumber(QLatin1String(row.release)), row.number);
    }
}

} // namespace
