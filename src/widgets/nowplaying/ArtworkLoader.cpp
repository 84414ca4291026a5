#include "ArtworkLoader.h"

#include "Net.h"
#include "NullCookieJar.h"
#include "RegularFile.h"
#include "WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadPool>

namespace {
bool configure(QImageReader& reader, int side)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return true;
}
} // namespace

ArtworkLoader::ArtworkLoader(const Net& gate, QObject* parent) : QObject(parent), m_gate(gate) {}

ArtworkLoader::~ArtworkLoader()
{
    // Aborting finishes the reply at once; nothing of this half-destroyed object may hear it.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool ArtworkLoader::isLoadable(const QUrl& url) const
{
    return url.isLocalFile() || !m_gate.checkArtwork(url);
}

QImage ArtworkLoader::decode(const QByteArray& bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    configure(reader, side);
    return reader.read();
}

QNetworkAccessManager* ArtworkLoader::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setCookieJar(new NullCookieJar(m_manager)); // owned by the manager
        m_manager->setCache(nullptr);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m_manager->setTransferTimeout(transferTimeoutMs);
    }
    return m_manager;
}

void ArtworkLoader::load(const std::optional<QUrl>& url, int side)
{
    if (url == m_url && (m_loading || !m_image.isNull()))
        return;
    ++m_token;
    if (m_reply) {
        QNetworkReply* old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    m_url = url;
    m_loading = false;
    if (!m_image.isNull()) {
        m_image = {};
        Q_EMIT imageChanged();
    }
    if (!url || !isLoadable(*url)) {
        Q_EMIT finished();
        return;
    }
    m_loading = true;
    if (url->isLocalFile()) {
        decodeOffThread({}, url->toLocalFile(), side);
        return;
    }
    QNetworkRequest request(*url);
    request.setRawHeader("User-Agent", "Tessaly");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    m_reply = manager()->get(request);
    QNetworkReply* reply = m_reply;
    const quint64 token = m_token;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > byteLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, token, side] {
        reply->deleteLater();
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            return deliver(token, {});
        const QByteArray body = reply->read(byteLimit + 1);
        if (body.size() > byteLimit)
            return deliver(token, {});
        decodeOffThread(body, {}, side);
    });
}

void ArtworkLoader::decodeOffThread(const QByteArray& bytes, const QString& path, int side)
{
    const quint64 token = m_token;
    // The application object outlives every worker; this object may not, so the result is
    // handed over only while it still exists.
    QPointer<ArtworkLoader> self(this);
    WorkerPool::shared().start([self, token, bytes, path, side] {
        QImage image;
        if (path.isEmpty()) {
            image = decode(bytes, side);
        } else {
            // A FIFO or device named like a picture is never opened for a blocking read.
            image = RegularFile::readImage(path, byteLimit, [side](QImageReader& reader) {
                        return configure(reader, side);
                    }).value_or(QImage());
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, token, image] {
                if (self)
                    self->deliver(token, image);
            },
            Qt::QueuedConnection);
    });
}

void ArtworkLoader::deliver(quint64 token, const QImage& image)
{
    if (token != m_token)
        return;
    m_loading = false;
    if (!image.isNull()) {
        m_image = image;
        Q_EMIT imageChanged();
    }
    Q_EMIT finished();
}
