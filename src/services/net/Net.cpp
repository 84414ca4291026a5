#include "Net.h"

#include "AppStore.h"
#include "NullCookieJar.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

Net::Net(const AppStore& store, QObject* parent) : Net(store, NetEndpoints::production(), parent) {}

Net::Net(const AppStore& store, NetEndpoints endpoints, QObject* parent)
    : QObject(parent), m_endpoints(std::move(endpoints)),
      m_allowedHosts({m_endpoints.forecastHost().toLower(), m_endpoints.geocodingHost().toLower(),
                      m_endpoints.pricesHost().toLower()}),
      m_allowNetwork(store.allowNetwork())
{
    // The store lives on the main thread; mirroring its switch lets check() run anywhere while
    // still reading the value current at call time.
    connect(
        &store, &AppStore::allowNetworkChanged, this,
        [this, &store] { m_allowNetwork = store.allowNetwork(); }, Qt::DirectConnection);
    m_manager.setCookieJar(new NullCookieJar(&m_manager)); // owned by the manager
    m_manager.setCache(nullptr);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager.setTransferTimeout(idleTimeoutMs);
}

Net::~Net() = default;

std::optional<Net::Failure> Net::check(const QUrl& url) const
{
    if (!m_allowNetwork.load())
        return Failure::disabled();
    if (url.scheme().isEmpty() || url.scheme().toLower() != QLatin1String("https"))
        return Failure::insecure();
    const QString host = url.host().toLower();
    if (host.isEmpty() || !m_allowedHosts.contains(host))
        return Failure::hostNotAllowed();
    return std::nullopt;
}

bool Net::isAllowedArtworkURL(const QUrl& url)
{
    if (url.scheme().toLower() != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    if (host == NetEndpoints::artworkHost())
        return true;
    for (const QString& suffix : NetEndpoints::artworkSuffixes()) {
        if (host.endsWith(suffix) && host.size() > suffix.size())
            return true;
    }
    return false;
}

std::optional<Net::Failure> Net::checkArtwork(const QUrl& url) const
{
    if (!m_allowNetwork.load())
        return Failure::disabled();
    if (!isAllowedArtworkURL(url))
        return Failure::hostNotAllowed();
    return std::nullopt;
}

QUrl Net::serviceUrl(const QString& host, const QString& path, const QUrlQuery& query) const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    if (m_endpoints.port() > 0)
        url.setPort(m_endpoints.port());
    url.setPath(path);
    url.setQuery(query);
    return url;
}

namespace {

struct Transfer {
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
};

} // namespace

void Net::fetch(const QUrl& url, QObject* context, Completion done)
{
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done = std::move(done)](NetResult<QByteArray> result) {
        if (hasContext && !guard)
            return;
        done(std::move(result));
    };

    if (const std::optional<Failure> failure = check(url)) {
        // Answer asynchronously, as a request would, so callers see one behaviour.
        QTimer::singleShot(0, this, [deliver, failure = *failure] { deliver(failure); });
        return;
    }

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Tessaly");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(idleTimeoutMs);
    if (!m_endpoints.extraCertificates().isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_endpoints.extraCertificates());
        request.setSslConfiguration(tls);
    }

    QNetworkReply* reply = m_manager.get(request); // owned by the manager until deleteLater
    auto transfer = std::make_shared<Transfer>();

    auto* whole = new QTimer(reply); // dies with the reply
    whole->setSingleShot(true);
    connect(whole, &QTimer::timeout, reply, [reply, transfer] {
        transfer->timedOut = true;
        reply->abort();
    });
    whole->start(transferTimeoutMs);

    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->tooLarge)
            return;
        transfer->body += reply->readAll();
        if (transfer->body.size() > bodyLimit) {
            // The answer is refused anyway; stop holding (and receiving) it.
            transfer->tooLarge = true;
            transfer->body.clear();
            reply->abort();
        }
    });

    connect(reply, &QNetworkReply::finished, reply, [reply, transfer, deliver] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            const qint64 code = status.toLongLong();
            if (code < 200 || code > 299)
                return deliver(Failure::badStatus(code));
        }
        if (transfer->tooLarge)
            return deliver(Failure::tooLarge());
        if (transfer->timedOut)
            return deliver(
                NetError::transportError(QNetworkReply::TimeoutError, reply->errorString()));
        if (reply->error() != QNetworkReply::NoError)
            return deliver(NetError::transportError(reply->error(), reply->errorString()));
        transfer->body += reply->readAll();
        if (transfer->body.size() > bodyLimit)
            return deliver(Failure::tooLarge());
        deliver(std::move(transfer->body));
    });
}
