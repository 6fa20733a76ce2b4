#pragma once
// Hand-over between instances of the program: a second instance sends its
// file arguments (the desktop's open-document requests) to the running one
// over a per-user local socket and quits. Whatever arrives is outside input;
// the running instance checks every path with acceptedDocument() before it
// opens anything.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace InstanceHandOver {

// Largest checklist file the program opens on the desktop's request.
inline constexpr qint64 MaxDocumentBytes = 32 * 1024 * 1024;
// More paths than this in one request are dropped.
inline constexpr int MaxDocumentsPerRequest = 64;

// The socket's full path: "<runtime folder>/ZIVEVUzu88-<uid>"; empty when the
// user has no runtime folder.
QString serverName();

// Sends the files, made absolute against the current folder, to the running
// instance and waits for its answer that it has taken them on. False when
// there is none listening or no answer came in time.
bool sendToRunningInstance(const QStringList &files, int timeoutMs = 3000);

// The canonical path of `path` when it names an existing, readable regular
// file of at most MaxDocumentBytes whose name ends in ".pqf" or ".pql" (any
// letter case); empty for anything else, relative paths included.
QString acceptedDocument(const QString &path);

// The running instance's end. A message is the paths, each ended by a NUL
// byte, then an empty path; it is answered once documentsRequested has
// returned. A message longer than the limit, one left unfinished or one not
// finished in time is dropped whole.
class Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(QObject *parent = nullptr);
    ~Receiver() override;

    // Takes over the socket path (a stale one of an earlier run is removed:
    // the caller holds the single-instance lock). False when it cannot listen.
    bool listen();
    bool isListening() const;

signals:
    // The paths of one message, unchecked. Emitted also for a message without
    // paths (a second launch without files).
    void documentsRequested(const QStringList &paths);

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);
    void drop(QLocalSocket *socket);

    struct Message {
        QByteArray bytes;
    };
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, Message> m_messages;
};

} // namespace InstanceHandOver
