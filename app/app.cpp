#include "app/app.h"

#include "app/InstanceHandOver.h"
#include "app/QtUiServices.h"
#include "app/QuitSignals.h"
#include "data/ChecklistOpening.h"
#include "data/CustomDatabase.h"
#include "data/SpeciesDatabase.h"
#include "data/StartCatalogue.h"
#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "mainwindow/winMainEntry.h"
#include "services/AppLifecycle.h"
#include "services/AppVersion.h"
#include "services/Cursor.h"
#include "services/Numbers.h"
#include "services/modGeneral.h"
#include "services/modNVPrefs.h"
#include "widgets/Menu.h"
#include "widgets/ToolkitWarmUp.h"

#include <QApplication>
#include <QDir>
#include <QSysInfo>
#include <QTimer>

#include <future>

#include <limits>

namespace {
app *theApp = nullptr;

constexpr int LowestScreenHeight = 600;
constexpr int LowestDatabaseEdition = 14;
// Retry of a queued document while a modal dialog is open.
constexpr int ModalRetryMs = 300;

const QString DefaultFontNew = QStringLiteral("Apple Gothic");
const QString DefaultFontOld = QStringLiteral("Geneva");
} // namespace

app &App()
{
    if (!theApp)
        qFatal("rerododod: no application object");
    return *theApp;
}

app::app()
{
    theApp = this;
}

app::~app()
{
    if (theApp == this)
        theApp = nullptr;
}

int app::funSystemVersionNumber(const QString &kernelRelease)
{
    // "6.1.0-18-amd64": the leading digits of the first three dot-separated parts.
    const QStringList parts = kernelRelease.split(QLatin1Char('.'));
    QString joined;
    for (int i = 0; i < 3; ++i) {
        const qint64 number = i < parts.size() ? numericValue(parts.at(i)) : 0;
        joined += decimalText(number < 0 ? 0 : number);
    }
    const qint64 value = numericValue(joined);
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

int app::majorVersion()
{
    return AppVersion::major;
}

int app::minorVersion()
{
    return AppVersion::minor;
}

int app::maintenanceVersion()
{
    return AppVersion::maintenance;
}

int app::nonReleaseVersion()
{
    return AppVersion::nonRelease;
}

QString app::shortVersion()
{
    return QString::fromLatin1(AppVersion::shortVersion);
}

QString app::executableFile()
{
    return QCoreApplication::applicationFilePath();
}

void app::setMouseCursor(CursorShape shape)
{
    if (hasUiServices())
        ui().setCursor(shape);
}

void app::fatal(const QString &message)
{
    AppLifecycle::fatalQuit(message);
}

void app::Event_Open()
{
    using namespace modAppSpecific;

    // Single instance: a second one hands its files to the running one and
    // ends without a word.
    if (modGeneral::funCheckForMutex() != 0) {
        m_handedOver = true;
        InstanceHandOver::sendToRunningInstance(m_launchDocuments);
        AppLifecycle::requestQuit();
        return;
    }
    // The only instance: what the toolkit needs for the window's text and
    // pictures is read from here on, beside the rest of the start-up. The
    // substitutes of the default font's names are registered first.
    const ToolkitWarmUp toolkit;
    if (!m_receiver) {
        m_receiver = new InstanceHandOver::Receiver(this);
        connect(m_receiver, &InstanceHandOver::Receiver::documentsRequested, this, &app::requestDocuments);
    }
    m_receiver->listen();
    strDBEdition.clear();

    // Screen height.
    if (ui().screenHeight() < LowestScreenHeight) {
        ui().messageBox(QStringLiteral("Rerododod requires a monitor resolution of at least 800 X 600."));
        if (AppLifecycle::isQuitting())
            return;
    }

    // System version and default font.
    intOSVersion = funSystemVersionNumber(QSysInfo::kernelVersion());
    // Both names stand for the desktop's own general font (registered by
    // the warm-up above).
    strDefFont = intOSVersion > 1000 ? DefaultFontNew : DefaultFontOld;

    // Species database.
    const int connected = funConnectToMainDB();
    if (connected > 0) {
        if (dbDatabase) {
            dbDatabase->close();
            dbDatabase.reset();
        }
        modGeneral::showErrorMessage(QStringLiteral("Could not connect to the main DB. Error code was: ")
                                     + decimalText(connected));
        AppLifecycle::requestQuit();
        return;
    }

    // Line end of clipboard text: the platform's own.
    strLineDelimiter = QStringLiteral("\n");

    // Edition.
    strDBEdition = funGetDBEdition();
    if (strDBEdition.isEmpty()) {
        fatal(QStringLiteral("Error:  An error occurred when retrieving the DB Edition."));
        return;
    }
    if (numericValue(strDBEdition) < LowestDatabaseEdition) {
        fatal(QStringLiteral("Error: This version of the application requires a Database Edition of at least ")
              + zeroPadded(LowestDatabaseEdition, 5) + QLatin1Char('.'));
        return;
    }

    // Built-in zones.
    modGeneral::bGoodRun = funLoadMainZones();
    if (!modGeneral::bGoodRun) {
        fatal(QStringLiteral("Error:  An error occurred when retrieving zones."));
        return;
    }

    // Custom database: its failures only cost the custom lists.
    modGeneral::bGoodRun = funConnectToCustomDB();
    if (AppLifecycle::isQuitting())
        return;
    if (dbCustomDB) {
        modGeneral::bGoodRun = funLoadCustomZones();
        if (!modGeneral::bGoodRun) {
            dropConnection(dbCustomDB);
            modGeneral::showErrorMessage(
                QStringLiteral("Error: Could not retrieve your custom lists. They will not be available."));
            if (AppLifecycle::isQuitting())
                return;
        }
    }

    // Preferences, after both zone tables: the stored zone is checked against them.
    modGeneral::bGoodRun = modNVPrefs::modNVPrefsEngine::funPrefsConstructor();
    if (!modGeneral::bGoodRun) {
        fatal(QStringLiteral("Could not initialize the Preferences class."));
        return;
    }

    // The species tables, the selected zone's listing and its sort are read
    // on a thread of their own while the window is built. A zone that cannot
    // be listed gives way to the fallback as an unknown one does, so that no
    // stored zone can stop every start; an empty custom list is shown.
    strCurrentZone = modNVPrefs::funAccessPref(QStringLiteral("SelectedZone"));
    const QString sortOrder = modNVPrefs::funAccessPref(QStringLiteral("SortOrder"));
    if (AppLifecycle::isQuitting())
        return;
    const auto fallBack = [] {
        strCurrentZone = FallbackZoneCode;
        modGeneral::bGoodRun = modNVPrefs::funAccessPref(QStringLiteral("SelectedZone"), FallbackZoneCode);
    };
    if (!isKnownZoneCode(strCurrentZone))
        fallBack();
    const QString asked = strCurrentZone;
    // A window built ahead of the catalogue goes again when the start-up
    // ends before showing it.
    struct UnshownWindow {
        bool keep = false;
        ~UnshownWindow()
        {
            if (!keep)
                winMainEntry::discardUnshown();
        }
    } unshown;
    StartCatalogue read;
    {
        std::future<StartCatalogue> reading;
        try {
            reading = std::async(std::launch::async, readStartCatalogue, asked, sortOrder);
        } catch (...) {
            // No thread: read below, before the window.
        }
        // The window reads neither the databases nor the species tables, and
        // shows the zone asked for, which the preferences hold by now.
        if (reading.valid() && isKnownZoneCode(asked))
            winMainEntry::instance();
        read = reading.valid() ? reading.get() : readStartCatalogue(asked, sortOrder);
    }
    if (read.failure == StartCatalogue::Failure::SpeciesTables) {
        modGeneral::bGoodRun = false;
        fatal(QStringLiteral("Error:  Could not store species data."));
        return;
    }
    if (read.zone != asked) {
        fallBack();
        if (winMainEntry::exists())
            winMainEntry::instance().funSetZonePopUpMenu(FallbackZoneCode);
    }
    if (read.failure == StartCatalogue::Failure::Listing) {
        fatal(QStringLiteral("Error:  An error occurred when retrieving the listing."));
        return;
    }
    arryMasterListing = std::move(read.listing);
    if (AppLifecycle::isQuitting())
        return;
    modGeneral::bGoodRun = read.failure == StartCatalogue::Failure::None;
    if (!modGeneral::bGoodRun) {
        fatal(QStringLiteral("Error:  An error occurred sorting the listing during launch."));
        return;
    }

    // The catalogue is read; the window reuses the memory SQLite kept of it.
    for (SqlDatabase *db : {dbDatabase.get(), dbCustomDB.get()})
        if (db)
            db->releaseMemory();

    // The main window (built above while the catalogue was read, unless no
    // thread could be had): filled and shown.
    winMainEntry &window = winMainEntry::instance();
    if (!window.funPostArrayToGrid(0)) {
        fatal(QStringLiteral("Error:  An error occurred posting data to the listing."));
        return;
    }
    if (AppLifecycle::isQuitting())
        return;
    unshown.keep = true;
    window.show();
    window.raise();
    window.activateWindow();

    m_startedUp = true;
    requestDocuments(m_launchDocuments);
    m_launchDocuments.clear();
}

void app::Event_Close()
{
    using namespace modAppSpecific;
    if (dbCustomDB)
        dbCustomDB->close();
    if (dbDatabase)
        dbDatabase->close();
    modNVPrefs::modNVPrefsEngine::funPrefsDestructor();
}

void app::Event_OpenDocument(const QString &file)
{
    if (file.isEmpty())
        return;
    // The text being typed belongs to the checklist shown, not the one opened.
    if (winMainEntry::exists())
        winMainEntry::instance().commitCellEdit();
    modGeneral::bGoodRun = modAppSpecific::funOpenCheckList(file);
    if (!modGeneral::bGoodRun) {
        Cursor::setStandard();
        modGeneralGUI::msgDialogButton = modGeneral::funManageMessage(
            true, false, false, QString(), 1,
            QStringLiteral("Error:  The file could not be opened. It could be corrupt, not really a Rerododod "
                           "Checklist, or may already be in use by another application."),
            QStringLiteral("File Error"), QStringLiteral("Ok"), QStringLiteral(" "), QStringLiteral(" "));
    }
}

void app::requestDocuments(const QStringList &paths)
{
    for (const QString &path : paths)
        if (m_pendingDocuments.size() < InstanceHandOver::MaxDocumentsPerRequest)
            m_pendingDocuments << path;
    if (m_startedUp && !AppLifecycle::isQuitting() && winMainEntry::exists()) {
        // A second launch brings the running program to the front.
        winMainEntry &window = winMainEntry::instance();
        window.raise();
        window.activateWindow();
    }
    openPendingDocuments();
}

void app::openPendingDocuments()
{
    if (!m_startedUp || m_openingDocument || AppLifecycle::isQuitting())
        return;
    if (QApplication::activeModalWidget()) {
        // Not on top of a question the user is answering: again once it is gone.
        if (!m_retryPending) {
            m_retryPending = true;
            QTimer::singleShot(ModalRetryMs, this, [this] {
                m_retryPending = false;
                openPendingDocuments();
            });
        }
        return;
    }
    m_openingDocument = true;
    while (!m_pendingDocuments.isEmpty() && !AppLifecycle::isQuitting()) {
        const QString file = InstanceHandOver::acceptedDocument(m_pendingDocuments.takeFirst());
        if (!file.isEmpty())
            Event_OpenDocument(file);
    }
    m_openingDocument = false;
}

int app::run(int argc, char **argv)
{
    // The desktop's font configuration is read while the toolkit starts.
    ToolkitWarmUp::beforeApplication();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("rerododod"));

    QtUiServices services;
    installUiServices(&services);

    QuitSignals quitSignals;
    quitSignals.install();

    int status = 0;
    {
        app theApplication;
        // The menu table is made once, before any window builds its menu bar from it.
        Menu::Menu();
        // Names relative to the folder the program was started in: the
        // documents are only accepted with absolute paths.
        QStringList launchDocuments;
        for (const QString &argument : QCoreApplication::arguments().mid(1))
            launchDocuments << (argument.isEmpty() ? argument : QDir::current().absoluteFilePath(argument));
        theApplication.setLaunchDocuments(launchDocuments);
        QTimer::singleShot(0, &theApplication, [&] {
            // Enabled in the same event as start-up begins, so that a signal
            // that came early ends the program after start-up, not before it.
            quitSignals.enable();
            theApplication.Event_Open();
        });
        status = QApplication::exec();
        if (!theApplication.handedOver())
            theApplication.Event_Close();
    }
    installUiServices(nullptr);
    return status;
}
