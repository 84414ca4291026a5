#pragma once

#include "NetEndpoints.h"
#include "NetFailure.h"
#include "NetResult.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AppStore;
class NetTransportLoader;
struct NetRequest;

/// The single doorway to the internet. Every request is checked in a fixed order (the user's
/// switch, HTTPS, an allowed host) before anything is sent; answers are bounded in size and
/// status. The client keeps no cookies, no cache, and sends the one "User-Agent: Tessaly"
/// header. Redirects are not followed: a 3xx answer is a bad status, so no request can end up
/// on a host outside the allowed set. The HTTPS client itself is a plugin, loaded with the
/// first request that passes the gate; a refused request never loads it.
class Net final : public QObject {
    Q_OBJECT
public:
    using Failure = NetFailure;
    using Completion = std::function<void(NetResult<QByteArray>)>;

    static constexpr qint64 bodyLimit = 2000000;
    static constexpr int idleTimeoutMs = 15000;
    static constexpr int transferTimeoutMs = 30000;

    /// The program's gate: production hosts, the system's certificates.
    explicit Net(const AppStore& store, QObject* parent = nullptr);
    /// `endpoints` other than production ones exist only in the test build.
    Net(const AppStore& store, NetEndpoints endpoints, QObject* parent = nullptr);
    /// Looks for the network plugin in `transportCandidates`, in order, instead of beside the
    /// program and in the build tree.
    Net(const AppStore& store, NetEndpoints endpoints, QStringList transportCandidates,
        QObject* parent = nullptr);
    ~Net() override;

    const NetEndpoints& endpoints() const { return m_endpoints; }
    const QSet<QString>& allowedHosts() const { return m_allowedHosts; }

    /// The first failing test decides: network switched off, then not HTTPS, then a host
    /// outside the allowed set. Safe to call from any thread.
    std::optional<Failure> check(const QUrl& url) const;

    /// GETs `url` and calls `done` on the main thread with the body or the failure, unless
    /// `context` is gone by then. A failed check sends nothing and loads nothing. Call it on
    /// the main thread, where the client lives.
    void fetch(const QUrl& url, QObject* context, Completion done);

    /// GETs album artwork at `url` as fetch() does, after checkArtwork() instead of check(),
    /// with a body of at most `byteLimit` bytes. Returns the running transfer (deleting it
    /// cancels the fetch and `done` is not called), or nullptr when nothing was sent.
    QObject* fetchArtwork(const QUrl& url, qint64 byteLimit, QObject* context,
                          Completion done) const;
    static constexpr int artworkIdleTimeoutMs = 30000;

    /// Why the network plugin could not be loaded; empty while it loaded or was not needed.
    QString transportFailure() const;

    /// An HTTPS URL on the artwork host or a true sub-domain of one of its CDN suffixes.
    static bool isAllowedArtworkURL(const QUrl& url);
    /// The gate for album artwork, which is fetched by a loader of its own: network switched
    /// off, then the artwork rule. Safe to call from any thread.
    std::optional<Failure> checkArtwork(const QUrl& url) const;

    /// "https://host[:port]path?query" for one of the allowed hosts.
    QUrl serviceUrl(const QString& host, const QString& path, const QUrlQuery& query) const;

private:
    QObject* start(const NetRequest& request, std::optional<Failure> refused, QObject* context,
                   Completion done) const;

    const NetEndpoints m_endpoints;
    const QSet<QString> m_allowedHosts;
    std::atomic<bool> m_allowNetwork;
    // Loads the plugin on the first allowed request, from const paths too (artwork).
    const std::unique_ptr<NetTransportLoader> m_transport;
};
