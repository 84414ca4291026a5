/*
 * Runs one reply to its end and turns what happened into a single NetResult. The constructor takes
 * the reply over, starts the optional overall timer and gathers the body as it arrives. Limits are
 * enforced by setting a flag and aborting, which leads to finish() like a normal end does. There
 * the status, the flags and the transport error are weighed in a fixed order before the completion
 * is called.
 */
#include "HttpTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Groups Qt's codes into the program's own. Codes not listed, such as those Qt derives from HTTP
// statuses, become `other`; finish() has by then already returned badStatus for an answer with a
// status outside 200 to 299.
NetError::Transport transportError(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::NoError:
        return NetError::Transport::none;
    case QNetworkReply::ConnectionRefusedError:
        return NetError::Transport::connectionRefused;
    case QNetworkReply::RemoteHostClosedError:
        return NetError::Transport::remoteHostClosed;
    case QNetworkReply::HostNotFoundError:
        return NetError::Transport::hostNotFound;
    // The client cancels a transfer only when it went quiet for too long.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return NetError::Transport::timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return NetError::Transport::tlsHandshakeFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
        return NetError::Transport::network;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return NetError::Transport::proxy;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return NetError::Transport::protocol;
    default:
        return NetError::Transport::other;
    }
}

} // namespace

HttpTransfer::HttpTransfer(QNetworkReply* reply, const NetRequest& request,
                           NetTransport::Completion done)
    : m_reply(reply), m_done(std::move(done)), m_bodyLimit(request.bodyLimit)
{
    m_reply->setParent(this);
    // This bound runs from construction regardless of progress, unlike the idle timeout set on the
    // request itself. With 0 no timer exists.
    if (request.wholeTimeoutMs > 0) {
        auto* whole = new QTimer(this); // child
        whole->setSingleShot(true);
        connect(whole, &QTimer::timeout, this, [this] {
            // Set before abort(), because abort() emits finished() synchronously and finish()
            // reads the flag.
            m_timedOut = true;
            m_reply->abort();
        });
        whole->start(request.wholeTimeoutMs);
    }
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (m_tooLarge)
            return;
        m_body += m_reply->readAll();
        // The limit itself is allowed: with a limit of 10, a body of 10 bytes passes and one of 11
        // is refused.
        if (m_body.size() > m_bodyLimit) {
            // The answer is refused anyway; stop holding (and receiving) it.
            m_tooLarge = true;
            m_body.clear();
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::finish);
}

HttpTransfer::~HttpTransfer()
{
    // Cancelled by its owner: aborting finishes the reply at once, and nobody may hear it.
    m_reply->disconnect(this);
    if (!m_finished)
        m_reply->abort();
}

void HttpTransfer::finish()
{
    m_finished = true;
    // Deletion waits for the event loop, so the object is still alive while `done` runs below.
    deleteLater();
    NetResult<QByteArray> result = [this]() -> NetResult<QByteArray> {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means no HTTP answer arrived, and the checks below decide. The status goes
        // first so that a 404 is reported as badStatus(404) and not as a transport error; an
        // unfollowed 302 ends here too.
        if (status.isValid()) {
            const qint64 code = status.toLongLong();
            if (code < 200 || code > 299)
                return NetFailure::badStatus(code);
        }
        // Must precede the error check: the abort leaves OperationCanceledError, which
        // transportError() would report as a timeout.
        if (m_tooLarge)
            return NetFailure::tooLarge();
        if (m_timedOut)
            return NetError::transportError(NetError::Transport::timeout, m_reply->errorString());
        if (m_reply->error() != QNetworkReply::NoError)
            return NetError::transportError(transportError(m_reply->error()),
                                            m_reply->errorString());
        // Bytes may remain that no readyRead handler took, so the limit is checked again after the
        // last read.
        m_body += m_reply->readAll();
        if (m_body.size() > m_bodyLimit)
            return NetFailure::tooLarge();
        return std::move(m_body);
    }();
    // `done` may delete this transfer's owner; the transfer itself goes later.
    const NetTransport::Completion done = std::move(m_done);
    done(std::move(result));
}
