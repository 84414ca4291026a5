#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct NetTestAccess;

/// The fixed places the program may talk to: the three service hosts, and the artwork host
/// and suffixes. The program can only get the production values; a different set (a local
/// server with its own certificate) can be made only by the test build's NetTestAccess.
class NetEndpoints final {
public:
    static NetEndpoints production()
    {
        return NetEndpoints(QStringLiteral("api.open-meteo.com"),
                            QStringLiteral("geocoding-api.open-meteo.com"),
                            QStringLiteral("api.coingecko.com"), -1, {});
    }

    const QString& forecastHost() const { return m_forecastHost; }
    const QString& geocodingHost() const { return m_geocodingHost; }
    const QString& pricesHost() const { return m_pricesHost; }
    /// -1: the scheme's own port. Only a test server uses another.
    int port() const { return m_port; }
    /// PEM certificates trusted besides the system's; empty in the program.
    const QList<QByteArray>& extraCertificates() const { return m_extraCertificates; }

    static QString artworkHost() { return QStringLiteral("i.scdn.co"); }
    static QStringList artworkSuffixes()
    {
        return {QStringLiteral(".scdn.co"), QStringLiteral(".spotifycdn.com")};
    }

private:
    friend struct NetTestAccess;
    NetEndpoints(QString forecast, QString geocoding, QString prices, int port,
                 QList<QByteArray> extra)
        : m_forecastHost(std::move(forecast)), m_geocodingHost(std::move(geocoding)),
          m_pricesHost(std::move(prices)), m_port(port), m_extraCertificates(std::move(extra))
    {
    }

    QString m_forecastHost;
    QString m_geocodingHost;
    QString m_pricesHost;
    int m_port = -1;
    QList<QByteArray> m_extraCertificates;
};
