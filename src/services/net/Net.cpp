/*
 * Decides whether a URL may be requested and, if so, hands a GET to the network plugin. Both fetch
 * paths run their own gate first and pass its verdict to start(), which either posts the refusal
 * through the event loop or asks the loader for a transport. The network switch is mirrored in an
 * atomic, so the gates read it without touching the store. Results come back through one wrapper
 * that drops them once the caller's context object is gone.
 */
#include "Net.h"

#include "AppStore.h"
#include "NetRequest.h"
#include "NetTransport.h"
#include "NetTransportLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

Net::Net(const AppStore& store, QObject* parent) : Net(store, NetEndpoints::production(), parent) {}

// applicationDirPath() needs a QCoreApplication, so one must exist before this overload or the one
// above runs.
Net::Net(const AppStore& store, NetEndpoints endpoints, QObject* parent)
    : Net(store, std::move(endpoints),
          NetTransportLoader::standardCandidates(QCoreApplication::applicationDirPath()), parent)
{
}

// Members initialise in declaration order, so m_endpoints is filled before m_allowedHosts reads
// it; the endpoints parameter is already moved from by then. Hosts are stored in lower case
// because check() looks them up that way.
Net::Net(const AppStore& store, NetEndpoints endpoints, QStringList transportCandidates,
         QObject* parent)
    : QObject(parent), m_endpoints(std::move(endpoints)),
      m_allowedHosts({m_endpoints.forecastHost().toLower(), m_endpoints.geocodingHost().toLower(),
                      m_endpoints.pricesHost().toLower()}),
      m_allowNetwork(store.allowNetwork()),
      m_transport(std::make_unique<NetTransportLoader>(std::move(transportCandidates)))
{
    // The store lives on the main thread; mirroring its switch lets check() run anywhere while
    // still reading the value current at call time.
    connect(
        &store, &AppStore::allowNetworkChanged, this,
        [this, &store] { m_allowNetwork = store.allowNetwork(); }, Qt::DirectConnection);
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
        // Each suffix starts with a dot, so "a.scdn.co" passes while "xscdn.co" and "scdn.co"
        // fail. The size test also refuses a host that is nothing but the suffix.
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
    // Production's port is -1, so none is set and HTTPS uses 443.
    if (m_endpoints.port() > 0)
        url.setPort(m_endpoints.port());
    url.setPath(path);
    url.setQuery(query);
    return url;
}

QString Net::transportFailure() const
{
    return m_transport->failure();
}

void Net::fetch(const QUrl& url, QObject* context, Completion done)
{
    NetRequest request;
    request.url = url;
    request.bodyLimit = bodyLimit;
    request.idleTimeoutMs = idleTimeoutMs;
    request.wholeTimeoutMs = transferTimeoutMs;
    start(request, check(url), context, std::move(done));
}

QObject* Net::fetchArtwork(const QUrl& url, qint64 byteLimit, QObject* context,
                           Completion done) const
{
    // Unlike fetch(), this leaves wholeTimeoutMs at NetRequest's default and sets only the idle
    // limit.
    NetRequest request;
    request.url = url;
    request.bodyLimit = byteLimit;
    request.idleTimeoutMs = artworkIdleTimeoutMs;
    return start(request, checkArtwork(url), context, std::move(done));
}

QObject* Net::start(const NetRequest& request, std::optional<Failure> refused, QObject* context,
                    Completion done) const
{
    const QPointer<QObject> guard(context);
    // A null QPointer can mean "no context given" or "context destroyed"; this flag tells them
    // apart, so a call without a context still gets its answer.
    const bool hasContext = context != nullptr;
    auto deliver = [guard, hasContext, done = std::move(done)](NetResult<QByteArray> result) {
        if (hasContext && !guard)
            return;
        done(std::move(result));
    };

    // The gate decides before the plugin is even looked for.
    NetTransport* transport = refused ? nullptr : m_transport->transport();
    if (!transport) {
        // A null transport has two causes: the gate refused, or it passed and no plugin was
        // available.
        const Failure failure = refused ? *refused : Failure::noTransport();
        // Answer asynchronously, as a request would, so callers see one behaviour.
        QTimer::singleShot(0, this, [deliver, failure] { deliver(failure); });
        return nullptr;
    }
    // Certificates are added to a copy here, so both fetch paths get them.
    NetRequest sent = request;
    sent.extraCertificates = m_endpoints.extraCertificates();
    return transport->get(sent, std::move(deliver));
}
