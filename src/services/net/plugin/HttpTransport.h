#pragma once

#include "NetTransport.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

class QNetworkAccessManager;

/// The network plugin's entry: the gate's HTTPS client, access managers with no cookie jar,
/// no cache and no redirects. One manager per set of extra trusted certificates, so a connection
/// opened under one trust is never reused under another (the program has only the system's).
class HttpTransport final : public QObject, public NetTransport {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TessalyNetTransport_iid)
    Q_INTERFACES(NetTransport)
public:
    HttpTransport();

    QObject* get(const NetRequest& request, Completion done) override;

private:
    QNetworkAccessManager* managerFor(const QList<QByteArray>& extraCertificates);

    QHash<QByteArray, QNetworkAccessManager*> m_managers; // children
};
