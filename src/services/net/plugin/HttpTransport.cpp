/*
 * Builds the GET for each request the gate hands over and starts it on an access manager chosen by
 * the extra certificates. Managers are created on first use and kept as children, so later
 * requests with the same certificates can reuse connections. The running reply passes straight to
 * an HttpTransfer, which is what the caller gets back.
 */
#include "HttpTransport.h"

#include "HttpTransfer.h"
#include "NullCookieJar.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

HttpTransport::HttpTransport() = default;

QNetworkAccessManager* HttpTransport::managerFor(const QList<QByteArray>& extraCertificates)
{
    // The PEM texts in list order form the key, so the same certificates in another order get a
    // manager of their own.
    const QByteArray key = extraCertificates.join('\n');
    // A reference into the hash: operator[] inserts a null entry for a new key, and the assignment
    // below fills that entry in place.
    QNetworkAccessManager*& manager = m_managers[key];
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        manager->setCookieJar(new NullCookieJar(manager)); // owned by the manager
        manager->setCache(nullptr);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return manager;
}

QObject* HttpTransport::get(const NetRequest& request, Completion done)
{
    QNetworkRequest sent(request.url);
    sent.setRawHeader("User-Agent", "Tessaly");
    sent.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    sent.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    sent.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    sent.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
    // Restarts whenever data moves, so a slow but steady transfer is not cut off by it; Qt then
    // aborts with OperationCanceledError.
    sent.setTransferTimeout(request.idleTimeoutMs);
    if (!request.extraCertificates.isEmpty()) {
        // Starts from the default configuration so the extra certificates add to the system's
        // instead of replacing them.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        for (const QByteArray& pem : request.extraCertificates)
            tls.addCaCertificates(QSslCertificate::fromData(pem, QSsl::Pem));
        sent.setSslConfiguration(tls);
    }
    // The transfer owns the reply from here and deletes itself once `done` ran.
    return new HttpTransfer(managerFor(request.extraCertificates)->get(sent), request,
                            std::move(done));
}
