#pragma once

#ifndef TESSALY_NET_TESTING
#error "NetTestAccess belongs to the test build only"
#endif

#include "NetEndpoints.h"

/// The test build's one way to point the network gate at a local server and trust its
/// certificate.
struct NetTestAccess {
    static NetEndpoints endpoints(const QString& forecast, const QString& geocoding,
                                  const QString& prices, int port, const QList<QByteArray>& trusted)
    {
        return NetEndpoints(forecast, geocoding, prices, port, trusted);
    }
};
