#include "app/InstanceHandOver.h"

#include "app/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace InstanceHandOver {
namespace {
const QString SocketBaseName = QStringLiteral("ZIVEVUzu88");
// Room for MaxDocumentsPerRequest paths of the longest length Linux allows.
constexpr qint64 MaxMessageBytes = qint64(MaxDocumentsPerRequest) * 4096;
// A connection that does not finish its message in this time is dropped.
constexpr int ConnectionDeadlineMs = 10000;
// The running instance's answer once it has taken a request on.
constexpr char Acknowledgement = '\x06';
} // namespace

QString serverName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    return runtime + QLatin1Char('/') + SocketBaseName + QLatin1Char('-') + QString::number(::getuid());
}

bool sendToRunningInstance(const QStringList &files, int timeoutMs)
{
    const QString name = serverName();
    if (name.isEmpty())
        return false;
    QByteArray message;
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        message += QFile::encodeName(QDir::current().absoluteFilePath(file));
        message += '\0';
    }
    message += '\0'; // an empty path ends the message
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    // The running instance answers once it has taken the request on.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    const bool taken = socket.read(1) == QByteArray(1, Acknowledgement);
    socket.disconnectFromServer();
    return taken;
}

QString acceptedDocument(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    const QFileInfo target(canonical);
    if (!target.isFile() || !target.isReadable() || target.size() > MaxDocumentBytes)
        return {};
    if (!FileTypes::matches(FileTypes::RerodododChecklist(), target.fileName()))
        return {};
    return canonical;
}

Receiver::Receiver(QObject *parent) : QObject(parent) {}

Receiver::~Receiver() = default;

bool Receiver::listen()
{
    const QString name = serverName();
    if (name.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &Receiver::acceptConnections);
    }
    if (m_server->isListening())
        return true;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool Receiver::isListening() const
{
    return m_server && m_server->isListening();
}

void Receiver::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_messages.insert(socket, Message());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Gone before its message was whole: the request is dropped.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ConnectionDeadlineMs, socket, [this, socket] { drop(socket); });
        readFrom(socket);
    }
}

void Receiver::readFrom(QLocalSocket *socket)
{
    const auto found = m_messages.find(socket);
    if (found == m_messages.end()) {
        socket->readAll();
        return;
    }
    Message &message = found.value();
    message.bytes += socket->readAll();
    // Paths, each ended by a NUL, then an empty path.
    QStringList paths;
    qsizetype start = 0;
    for (qsizetype end = message.bytes.indexOf('\0'); end >= 0; end = message.bytes.indexOf('\0', start)) {
        if (end == start) {
            m_messages.erase(found);
            // Answered from the event loop, not from inside the socket's own
            // signal: opening the documents may run a modal dialog, in whose
            // event loop the sender can go away and its socket be deleted.
            const QPointer<QLocalSocket> guard(socket);
            QMetaObject::invokeMethod(
                this,
                [this, guard, paths] {
                    emit documentsRequested(paths);
                    if (!guard)
                        return;
                    if (guard->state() == QLocalSocket::ConnectedState) {
                        guard->write(QByteArray(1, Acknowledgement));
                        guard->flush();
                        guard->disconnectFromServer(); // deleted once disconnected
                    } else {
                        guard->deleteLater();
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        if (paths.size() < MaxDocumentsPerRequest)
            paths << QFile::decodeName(message.bytes.mid(start, end - start));
        start = end + 1;
    }
    if (message.bytes.size() > MaxMessageBytes)
        drop(socket);
}

void Receiver::drop(QLocalSocket *socket)
{
    if (m_messages.remove(socket) == 0)
        return;
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->abort();
    socket->deleteLater();
}

} // namespace InstanceHandOver
