#pragma once
// The application object: the start-up sequence (Event_Open), the documents
// the desktop hands over (Event_OpenDocument) and the Close work
// (Event_Close). run() is the program's entry: it makes the toolkit's
// application, installs the real UI services, starts Event_Open from inside
// the event loop and runs Event_Close after the loop has ended.

#include "services/UiServices.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace InstanceHandOver {
class Receiver;
}

class app : public QObject {
    Q_OBJECT
public:
    app();
    ~app() override;

    static int run(int argc, char **argv);

    // The system version as one number, written by Event_Open.
    int intOSVersion = 0;

    void Event_Open();
    void Event_Close();
    void Event_OpenDocument(const QString &file);

    // The file arguments of the launch: the desktop's open-document requests.
    void setLaunchDocuments(const QStringList &files) { m_launchDocuments = files; }

    // True once the main window is shown.
    bool startedUp() const { return m_startedUp; }
    // True when another instance was running: this one handed its files
    // over and has nothing to close.
    bool handedOver() const { return m_handedOver; }

    // Paths received from outside (a second launch), queued and opened one
    // by one once start-up is done and no modal dialog is open.
    void requestDocuments(const QStringList &paths);

    // The system version from a kernel release such as "6.1.0-18-amd64":
    // major, minor and maintenance numbers written without leading zeros
    // (0 as "0"), joined and read as a number (6.1.0 gives 610).
    static int funSystemVersionNumber(const QString &kernelRelease);

    // Version numbers fixed when the program was built.
    static int majorVersion();
    static int minorVersion();
    static int maintenanceVersion();
    static int nonReleaseVersion();
    static QString shortVersion();
    // The running program's executable file.
    static QString executableFile();
    // The program's mouse cursor.
    static void setMouseCursor(CursorShape shape);

private:
    void fatal(const QString &message);
    void openPendingDocuments();

    QStringList m_launchDocuments;
    QStringList m_pendingDocuments;
    InstanceHandOver::Receiver *m_receiver = nullptr;
    bool m_startedUp = false;
    bool m_handedOver = false;
    bool m_openingDocument = false;
    bool m_retryPending = false;
};

// The one application object (a programming error when there is none).
app &App();
