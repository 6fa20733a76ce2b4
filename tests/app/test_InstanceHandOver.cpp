#include "app/InstanceHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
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

    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_files.filePath(QStringLiteral("share")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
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

TEST_F(HandOver, ReceiverDeliversWholeMessagesOnly)
{
    InstanceHandOver::Receiver receiver;
    ASSERT_TRUE(receiver.listen());
    QSignalSpy requests(&receiver, &InstanceHandOver::Receiver::documentsRequested);

    auto send = [](const QByteArray &bytes) {
        QLocalSocket socket;
        socket.connectToServer(InstanceHandOver::serverName());
        ASSERT_TRUE(socket.waitForConnected(30000));
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(30000) || bytes.isEmpty());
        socket.disconnectFromServer();
    };
    // A message cut short, then a whole one: only the whole one arrives.
    send(QByteArray("/a/first.pqf\0/a/cut", 19));
    send(QByteArray("/a/one.pqf\0/a/two \xc3\xa9.pql\0", 25));
    ASSERT_TRUE(requests.wait(30000));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).at(0).toStringList(),
              QStringList({QStringLiteral("/a/one.pqf"), QString::fromUtf8("/a/two \xc3\xa9.pql")}));

    // A launch without files still reaches the running instance.
    send(QByteArray());
    ASSERT_TRUE(requests.wait(30000));
    EXPECT_EQ(requests.at(1).at(0).toStringList(), QStringList());
}

TEST_F(HandOver, SecondLaunchOfTheProgramHandsItsFilesToTheRunningInstanceAndQuits)
{
    QProcess running;
    running.setProcessEnvironment(childEnvironment());
    running.start(QStringLiteral(HANDOVER_RECEIVER), {});
    ASSERT_TRUE(running.waitForStarted(30000));
    while (!running.canReadLine() && running.waitForReadyRead(30000)) {
    }
    ASSERT_EQ(running.readLine().trimmed(), QByteArray("ready"));

    const QString v2 = file(QStringLiteral("seen today.pqf"));
    const QString v1 = file(QStringLiteral("old.pql"));
    file(QStringLiteral("notes.txt"));
    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.setWorkingDirectory(m_files.path());
    // Relative names are taken from the folder the second launch ran in.
    second.start(QStringLiteral(RERODODOD_PROGRAM),
                 {QStringLiteral("seen today.pqf"), QStringLiteral("notes.txt"), QStringLiteral("missing.pqf"),
                  v1});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It opened nothing of its own: no support folder, no database.
    EXPECT_FALSE(QFileInfo::exists(m_files.filePath(QStringLiteral("share/VuvidozarO"))));

    ASSERT_TRUE(running.waitForFinished(30000));
    QList<QByteArray> opened;
    for (const QByteArray &line : running.readAllStandardOutput().split('\n'))
        if (line.startsWith("open "))
            opened << line.mid(5);
    EXPECT_EQ(opened, QList<QByteArray>({v2.toUtf8(), v1.toUtf8()}));
}

} // namespace
