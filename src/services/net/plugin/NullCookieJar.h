#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

/// A cookie jar that keeps nothing and offers nothing: the client neither accepts nor sends
/// cookies, whatever a server answers.
class NullCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    bool insertCookie(const QNetworkCookie&) override { return false; }
    bool updateCookie(const QNetworkCookie&) override { return false; }
};
