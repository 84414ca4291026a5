#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

/// One GET as the gate hands it to the transport, with the bounds it must keep.
struct NetRequest final {
    QUrl url;
    /// A body longer than this fails as too large; the transfer stops once it is exceeded.
    qint64 bodyLimit = 0;
    /// The longest silence while the transfer runs.
    int idleTimeoutMs = 0;
    /// The longest the whole transfer may take; 0 leaves only the idle bound.
    int wholeTimeoutMs = 0;
    /// PEM certificates trusted besides the system's (a test server's only).
    QList<QByteArray> extraCertificates;
};
