#include "services/HttpFileDownload.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpFileDownload::HttpFileDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

void HttpFileDownload::get(const QUrl &url, const QString &file, int timeoutMs)
{
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    m_body.clear();
    m_file = file;
    m_tooLarge = false;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownload::onFinished);
}

void HttpFileDownload::onReadyRead()
{
    if (!m_reply || m_tooLarge)
        return;
    m_body += m_reply->read(MaxBodyBytes + 1 - m_body.size());
    if (m_body.size() > MaxBodyBytes) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void HttpFileDownload::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (!m_tooLarge) {
        m_body += reply->read(MaxBodyBytes + 1 - m_body.size());
        m_tooLarge = m_body.size() > MaxBodyBytes;
    }
    if (m_tooLarge) {
        emit error(BodyTooLarge);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        emit error(static_cast<int>(reply->error()));
        return;
    }
    QFile out(m_file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(m_body) != m_body.size()) {
        emit error(FileNotWritten);
        return;
    }
    out.close();
    emit downloadComplete(reply->url().toString(), status.toInt(), m_file);
}
