// The update check against a real HTTP server on 127.0.0.1, and the update
// choice dialog it opens.

#include "data/modAppSpecific.h"
#include "dialogs/diaUpdateChoice.h"
#include "mainwindow/winMainEntry.h"
#include "services/AppVersion.h"
#include "services/HttpFileDownload.h"
#include "services/UpdateInformation.h"
#include "services/WebAddresses.h"
#include "tests/support/MainWindowState.h"
#include "tests/support/ScriptedUiServices.h"

#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace modAppSpecific;

namespace {

// Answers every request with one canned response and remembers the
// request lines.
class CannedHttpServer : public QObject {
public:
    int status = 200;
    QByteArray body;
    QStringList requestLines;

    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        requestLines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        m_pending.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " Canned\r\nContent-Type: text/plain\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

const qint64 Installed = UpdateInformation::installedVersionNumber(AppVersion::major, AppVersion::minor,
                                                                  AppVersion::maintenance, AppVersion::nonRelease);
// The offered version is field 1 and 2 joined: "0" + the number.
QByteArray programLine(qint64 version, const char *edition)
{
    return "M#0#" + QByteArray::number(version) + "#" + edition;
}

const QString ProgramOnlyText = QStringLiteral(
    "A newer version of the Rerododod application is available for download from the Norvique Software web site. "
    "The update does not update the Checklist file, however. Would you like to visit the Norvique Software web site "
    "and download the update?");
const QString DataOnlyText = QStringLiteral(
    "An update to Rerododod's Checklist file is available for download from the Norvique Software web site. Would "
    "you like to visit the Norvique Software web site and download the update?");
const QString BothText = QStringLiteral(
    "A newer version of Rerododod is available for download from the Norvique Software web site. The new version "
    "will update both the Rerododod application and the Checklist file. Would you like to visit the Norvique "
    "Software web site and download the update?");

} // namespace

class tst_UpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ScriptedUiServices> scripted;
    std::unique_ptr<CannedHttpServer> server;
    winMainEntry *w = nullptr;

    // Starts a check (manual from the menu, automatic through the timer) and
    // waits for the socket's outcome.
    bool runCheck(bool manual)
    {
        QSignalSpy complete(w->scktGetFile(), &HttpFileDownload::downloadComplete);
        QSignalSpy failed(w->scktGetFile(), &HttpFileDownload::error);
        if (manual) {
            w->_mnuCheckForUpdate_Action();
        } else {
            w->timUpdates()->setInterval(0);
            w->timUpdates()->start();
        }
        const int wait = scripted->timeoutMs + 2000;
        if (!QTest::qWaitFor([&] { return complete.size() + failed.size() > 0; }, wait))
            return false;
        QCoreApplication::processEvents();
        return complete.size() + failed.size() == 1;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        scripted = std::make_unique<ScriptedUiServices>();
        server = std::make_unique<CannedHttpServer>();
        QVERIFY(server->listen());
        scripted->updateUrl = server->url();
        QVERIFY(MainWindowState::prepare(*env));
        w = &winMainEntry::instance();
    }

    void cleanup()
    {
        if (diaUpdateChoice::exists())
            delete &diaUpdateChoice::instance();
        winMainEntry::destroyForTests();
        w = nullptr;
        if (!fUpdateTxtFile.isEmpty())
            QFile::remove(fUpdateTxtFile);
        server.reset();
        scripted.reset();
        env.reset();
    }

    void outcomes_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dialogText"); // empty: no dialog
        QTest::addColumn<QString>("message");    // empty: no message
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");

        const QByteArray newer = "W#9#9999#99\n   " + programLine(Installed + 1, "00014") + "\nL#1#1#1\n";
        const QByteArray same = programLine(Installed, "14") + "\n";
        const QString error = QStringLiteral("Unexpected Error");
        QTest::newRow("manual, program newer") << true << 200 << newer << ProgramOnlyText << "" << "" << 0;
        QTest::newRow("automatic, program newer") << false << 200 << newer << ProgramOnlyText << "" << "" << 0;
        QTest::newRow("species data newer")
            << true << 200 << programLine(Installed, "15") << DataOnlyText << "" << "" << 0;
        QTest::newRow("both newer") << false << 200 << programLine(Installed + 1, "15") << BothText << "" << "" << 0;
        QTest::newRow("manual, nothing newer") << true << 200 << same << ""
                                               << "Your installed version of Rerododod is up to date!"
                                               << "No Updates Available" << 0;
        QTest::newRow("automatic, nothing newer") << false << 200 << same << "" << "" << "" << 0;
        QTest::newRow("manual, blank lines only")
            << true << 200 << QByteArray("\n  \n") << ""
            << "No update information was available for this operating system" << "No Information Available" << 1;
        QTest::newRow("automatic, blank lines only") << false << 200 << QByteArray("\n  \n") << "" << "" << "" << 0;
        QTest::newRow("empty file, automatic")
            << false << 200 << QByteArray() << "" << "The update file was empty.  Please notify Norvique Software."
            << error << 1;
        QTest::newRow("program line without hash")
            << true << 200 << QByteArray("M\n") << "" << "Error: Data in the update file was invalid." << error << 2;
        QTest::newRow("404, manual") << true << 404 << QByteArray("gone") << ""
                                     << "Error: An unexpected response code was recieved: (404)" << error << 2;
        QTest::newRow("404, automatic") << false << 404 << newer << ""
                                        << "Error: An unexpected response code was recieved: (404)" << error << 2;
        QTest::newRow("too large") << true << 200 << QByteArray(HttpFileDownload::MaxBodyBytes + 1, 'M') << ""
                                   << "An Error Occurred While Retrieving Update Information. (1001)" << error << 2;
    }
    void outcomes()
    {
        QFETCH(bool, manual);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, dialogText);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        server->status = status;
        server->body = body;

        QVERIFY(runCheck(manual));
        QCOMPARE(server->requestLines, QStringList{QStringLiteral("GET /pqvcaver.txt HTTP/1.1")});
        const bool evaluated = status == 200 && body.size() <= HttpFileDownload::MaxBodyBytes;
        if (evaluated)
            QVERIFY(!w->isManualUpdate());
        QCOMPARE(diaUpdateChoice::exists(), !dialogText.isEmpty());
        if (!dialogText.isEmpty()) {
            QCOMPARE(diaUpdateChoice::instance().lblMainMsg()->text(), dialogText);
            QVERIFY(diaUpdateChoice::instance().isVisible());
        }
        QCOMPARE(scripted->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            const MessageRequest &shown = scripted->lastOf(ShownItem::MessageDialog)->request;
            QCOMPARE(shown.title, title);
            QCOMPARE(shown.icon, icon);
            QVERIFY(shown.showAction && !shown.showAlternate && !shown.showCancel);
            QCOMPARE(shown.actionCaption, QStringLiteral("Ok"));
            QCOMPARE(shown.explanation, QString());
        }
        if (evaluated) {
            QFile file(fUpdateTxtFile);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
        }
    }

    void closedPortReportsTheError_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual") << true;
        QTest::newRow("automatic") << false;
    }
    void closedPortReportsTheError()
    {
        QFETCH(bool, manual);
        scripted->updateUrl = QUrl(QStringLiteral("http://127.0.0.1:1/"));
        QVERIFY(runCheck(manual));
        QCOMPARE(scripted->messages(),
                 QStringList{QStringLiteral("An Error Occurred While Retrieving Update Information. (%1)")
                                 .arg(int(QNetworkReply::ConnectionRefusedError))});
        QCOMPARE(scripted->lastOf(ShownItem::MessageDialog)->request.title, QStringLiteral("Unexpected Error"));
        QCOMPARE(w->isManualUpdate(), manual); // an unanswered check leaves the flag
    }

    void menuCommandStopsThePendingAutomaticCheck()
    {
        server->body = programLine(Installed, "14");
        w->timUpdates()->start(60000);
        QVERIFY(runCheck(true));
        QVERIFY(!w->timUpdates()->isActive());
        QVERIFY(!w->isManualUpdate());
    }

    void eachCheckWritesANewFile()
    {
        server->body = programLine(Installed, "14");
        QVERIFY(runCheck(true));
        const QString first = fUpdateTxtFile;
        QVERIFY(runCheck(true));
        QVERIFY(fUpdateTxtFile != first);
        QFile::remove(first);
    }

    // The dialog.

    void placementCentresAcrossTheMainWindow()
    {
        QCOMPARE(diaUpdateChoice::placement(QRect(100, 50, 575, 522), QSize(515, 240)), QPoint(130, 104));
    }

    void layoutAndLongestTextFits()
    {
        diaUpdateChoice &dialog = diaUpdateChoice::instance();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rerododod Update Available"));
        QCOMPARE(dialog.size(), QSize(515, 240));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog.lblMainMsg()->text(), QStringLiteral("Untitled"));
        QCOMPARE(dialog.cmdUpdate(0)->text(), QStringLiteral("Ok"));
        QCOMPARE(dialog.cmdUpdate(1)->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.cmdUpdate(0)->isDefault());
        QVERIFY(dialog.cmdUpdate(0)->font().bold() && dialog.cmdUpdate(1)->font().bold());
        QVERIFY(dialog.cmdUpdate(2) == nullptr);
        dialog.lblMainMsg()->setText(BothText);
        QVERIFY(dialog.lblMainMsg()->heightForWidth(339) <= 126);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("key"); // 0: click Ok, 1: click Cancel, else the key pressed
        QTest::addColumn<bool>("opensPage");
        QTest::newRow("Ok") << 0 << true;
        QTest::newRow("Cancel") << 1 << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void buttons()
    {
        QFETCH(int, key);
        QFETCH(bool, opensPage);
        diaUpdateChoice &dialog = diaUpdateChoice::instance();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (key == 0 || key == 1)
            QTest::mouseClick(dialog.cmdUpdate(key), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key(key));
        QVERIFY(!diaUpdateChoice::exists());
        QCOMPARE(scripted->openedUrls, opensPage ? QList<QUrl>{WebAddresses::productPage()} : QList<QUrl>{});
        QTRY_VERIFY(!diaUpdateChoice::exists()); // deleted later; a new one is built next time
        QVERIFY(&diaUpdateChoice::instance() != nullptr);
    }
};

QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
