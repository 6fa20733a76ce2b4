#include "app/InstanceHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_files.isValid());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void TearDown() override
    {
        if (m_oldRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    QString file(const QString &name, qint64 size = 10)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_TRUE(out.resize(size));
        return QFileInfo(path).canonicalFilePath();
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_files;
    QByteArray m_oldRuntime;
};

TEST_F(HandOver, OnlyExistingRegularChecklistFilesOfBoundedSizeAreAccepted)
{
    const QString v2 = file(QStringLiteral("list.pqf"));
    const QString v1 = file(QStringLiteral("OLD.PQL"));
    const QString text = file(QStringLiteral("notes.txt"));
    const QString largest = file(QStringLiteral("largest.pqf"), InstanceHandOver::MaxDocumentBytes);
    file(QStringLiteral("huge.pqf"), InstanceHandOver::MaxDocumentBytes + 1);
    QDir(m_files.path()).mkdir(QStringLiteral("folder.pqf"));
    QFile::link(v2, m_files.filePath(QStringLiteral("link.pqf")));
    QFile::link(text, m_files.filePath(QStringLiteral("disguised.pqf")));
    QFile::link(m_files.filePath(QStringLiteral("gone.txt")), m_files.filePath(QStringLiteral("dangling.pqf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_files.filePath(QStringLiteral("pipe.pqf"))).constData(), 0600), 0);

    struct Row {
        const char *name;
        QString path;
        QString accepted;
    };
    const Row rows[] = {
        {"version-2 file", v2, v2},
        {"version-1 file, upper case", v1, v1},
        {"largest size allowed", largest, largest},
        {"too large", m_files.filePath(QStringLiteral("huge.pqf")), {}},
        {"other extension", text, {}},
        {"missing", m_files.filePath(QStringLiteral("missing.pqf")), {}},
        {"folder", m_files.filePath(QStringLiteral("folder.pqf")), {}},
        {"named pipe", m_files.filePath(QStringLiteral("pipe.pqf")), {}},
        {"link to a checklist: its target", m_files.filePath(QStringLiteral("link.pqf")), v2},
        {"link to another kind of file", m_files.filePath(QStringLiteral("disguised.pqf")), {}},
        {"dangling link", m_files.filePath(QStringLiteral("dangling.pqf")), {}},
        {"relative path", QStringLiteral("list.pqf"), {}},
        {"device", QStringLiteral("/dev/null"), {}},
        {"empty", QString(), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InstanceHandOver::acceptedDocument(row.path), row.accepted);
    }
}

TEST_F(HandOver, ReceiverDeliversWholeMessagesOnlyAndAnswersThem)
{
    InstanceHandOver::Receiver receiver;
    ASSERT_TRUE(receiver.listen());
    QSignalSpy requests(&receiver, &InstanceHandOver::Receiver::documentsRequested);

    struct Row {
        const char *name;
        QByteArray message;
        bool delivered;
        QStringList paths;
    };
    const Row rows[] = {
        {"two paths", QByteArray("/a/one.pqf\0/a/two \xc3\xa9.pql\0\0", 26), true,
         {QStringLiteral("/a/one.pqf"), QString::fromUtf8("/a/two \xc3\xa9.pql")}},
        // A launch without files still reaches the running instance.
        {"no paths", QByteArray("\0", 1), true, {}},
        {"cut short", QByteArray("/a/first.pqf\0/a/cut", 19), false, {}},
        {"no end marker", QByteArray("/a/first.pqf\0", 13), false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        requests.clear();
        QLocalSocket socket;
        QSignalSpy answered(&socket, &QLocalSocket::readyRead);
        socket.connectToServer(InstanceHandOver::serverName());
        ASSERT_TRUE(socket.waitForConnected(30000));
        socket.write(row.message);
        if (row.delivered) {
            ASSERT_TRUE(answered.wait(30000));
            EXPECT_EQ(socket.readAll(), QByteArray("\x06"));
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests.at(0).at(0).toStringList(), row.paths);
        } else {
            socket.disconnectFromServer();
            // The receiver has seen the end of the connection once a later
            // request is through; the one cut short never arrives.
            QLocalSocket later;
            QSignalSpy laterAnswered(&later, &QLocalSocket::readyRead);
            later.connectToServer(InstanceHandOver::serverName());
            ASSERT_TRUE(later.waitForConnected(30000));
            later.write(QByteArray("\0", 1));
            ASSERT_TRUE(laterAnswered.wait(30000));
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests.at(0).at(0).toStringList(), QStringList());
        }
    }
}

// Opening a handed-over document may run a modal dialog: its event loop
// delivers the next request and the end of the first sender's connection
// meanwhile, and the first request still ends cleanly afterwards (handled
// from inside the socket's own signal, the socket is freed under it, which
// valgrind and the sanitizers report).
TEST_F(HandOver, RequestHandledInsideAModalLoopWhileTheSenderGoesAway)
{
    InstanceHandOver::Receiver receiver;
    ASSERT_TRUE(receiver.listen());
    QList<QStringList> received;
    QLocalSocket second;
    QEventLoop modal;
    QObject::connect(&receiver, &InstanceHandOver::Receiver::documentsRequested, [&](const QStringList &paths) {
        received << paths;
        if (received.size() == 1) {
            second.connectToServer(InstanceHandOver::serverName());
            ASSERT_TRUE(second.waitForConnected(30000));
            second.write(QByteArray("/b.pql\0\0", 8));
            modal.exec(); // ended by the second request
        } else {
            modal.quit();
        }
    });

    auto *first = new QLocalSocket;
    first->connectToServer(InstanceHandOver::serverName());
    ASSERT_TRUE(first->waitForConnected(30000));
    first->write(QByteArray("/a.pqf\0\0", 8));
    ASSERT_TRUE(first->waitForBytesWritten(30000));
    delete first; // gone without waiting for the answer

    QSignalSpy answered(&second, &QLocalSocket::readyRead);
    ASSERT_TRUE(answered.wait(30000));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(0), QStringList({QStringLiteral("/a.pqf")}));
    EXPECT_EQ(received.at(1), QStringList({QStringLiteral("/b.pql")}));
}

} // namespace
