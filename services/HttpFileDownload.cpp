#include "services/HttpFileDownload.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// The network layer turns an HTTP error status into an error of its own; the
// answer is still complete, and its status is what the caller reports.
bool onlyTheStatusFailed(QNetworkReply::NetworkError error, int status)
{
    if (status < 400)
        return false;
    return error == QNetworkReply::ProtocolInvalidOperationError
           || error == QNetworkReply::ProxyAuthenticationRequiredError
           || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
           || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

HttpFileDownload::HttpFileDownload(QObject *parent)
    : QObject(parent), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &HttpFileDownload::onDeadline);
}

void HttpFileDownload::giveUp()
{
    m_deadline->stop();
    if (!m_reply)
        return;
    QNetworkReply *old = m_reply;
    m_reply = nullptr;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
}

void HttpFileDownload::get(const QUrl &url, const QString &file, int deadlineMs)
{
    giveUp();
    m_body.clear();
    m_file = file;
    m_tooLarge = false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // A transfer timeout starts again with every byte and after each redirect;
    // the deadline below covers the whole request instead.
    request.setTransferTimeout(0);
    // Made for the first download: the program's start needs none.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownload::onFinished);
    m_deadline->start(deadlineMs);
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

void HttpFileDownload::onDeadline()
{
    if (!m_reply)
        return;
    giveUp();
    emit error(QNetworkReply::TimeoutError);
}

void HttpFileDownload::onFinished()
{
    m_deadline->stop();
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
    const QNetworkReply::NetworkError failure = reply->error();
    if (!status.isValid() || (failure != QNetworkReply::NoError && !onlyTheStatusFailed(failure, status.toInt()))) {
        emit error(failure != QNetworkReply::NoError ? static_cast<int>(failure)
                                                     : static_cast<int>(QNetworkReply::UnknownNetworkError));
        return;
    }
    QFile out(m_file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(m_body) != m_body.size() || !out.flush()) {
        emit error(FileNotWritten);
        return;
    }
    out.close();
    emit downloadComplete(reply->url().toString(), status.toInt(), m_file);
}
