#pragma once
// The update check's HTTP socket: one GET of one address into a file at a
// time, reported by exactly one of two signals. The answer comes from outside
// the program, so its body is capped; a longer one is given up as an error.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class HttpFileDownload : public QObject {
    Q_OBJECT
public:
    // The most the update information may hold.
    static constexpr qint64 MaxBodyBytes = 64 * 1024;
    // Error code of an answer longer than MaxBodyBytes; the other codes are
    // the network layer's own.
    static constexpr int BodyTooLarge = 1001;
    // Error code when the file cannot be written.
    static constexpr int FileNotWritten = 1002;

    explicit HttpFileDownload(QObject *parent = nullptr);

    // Starts the GET; a request still running is given up without a signal.
    void get(const QUrl &url, const QString &file, int timeoutMs);

signals:
    // The server answered: its status and the file the body was written to.
    void downloadComplete(const QString &url, int status, const QString &file);
    // No answer (refused, timed out, too large...).
    void error(int code);

private:
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QString m_file;
    bool m_tooLarge = false;
};
