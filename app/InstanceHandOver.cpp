#include "app/InstanceHandOver.h"

#include "app/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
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
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!message.isEmpty() && socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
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
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        QTimer::singleShot(ConnectionDeadlineMs, socket, [this, socket] {
            const auto found = m_messages.find(socket);
            if (found != m_messages.end()) {
                found->dropped = true;
                socket->abort();
            }
        });
        readFrom(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish(socket);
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
    const QByteArray bytes = socket->readAll();
    if (message.dropped)
        return;
    message.bytes += bytes;
    if (message.bytes.size() > MaxMessageBytes) {
        message.dropped = true;
        message.bytes.clear();
        socket->abort();
    }
}

void Receiver::finish(QLocalSocket *socket)
{
    if (!m_messages.contains(socket))
        return;
    readFrom(socket);
    const Message message = m_messages.take(socket);
    socket->deleteLater();
    if (message.dropped)
        return;
    QStringList paths;
    qsizetype start = 0;
    for (qsizetype end = message.bytes.indexOf('\0'); end >= 0; end = message.bytes.indexOf('\0', start)) {
        if (end > start && paths.size() < MaxDocumentsPerRequest)
            paths << QFile::decodeName(message.bytes.mid(start, end - start));
        start = end + 1;
    }
    if (start != message.bytes.size()) // a path left unfinished: the message did not arrive whole
        return;
    emit documentsRequested(paths);
}

} // namespace InstanceHandOver
