#pragma once

#include "NetRequest.h"
#include "NetResult.h"

#include <QByteArray>
#include <QObject>
#include <QtPlugin>

#include <functional>

/// The HTTPS client behind the gate, built as a plugin of its own so that a program that never
/// fetches maps no network library. It is asked only for requests the gate already allowed.
/// It sends the one "User-Agent: Tessaly" header, keeps no cookies and no cache, follows no
/// redirect (a 3xx answer is a bad status), fails on any certificate error, and keeps the
/// request's size and time bounds.
class NetTransport {
public:
    using Completion = std::function<void(NetResult<QByteArray>)>;

    virtual ~NetTransport() = default;
    /// Starts `request` and calls `done` once, later, on the calling thread (the main thread).
    /// Returns the transfer: deleting it before `done` ran cancels it, and `done` is not
    /// called. The transfer deletes itself after `done` (never delete it from within `done`);
    /// hold it in a QPointer.
    virtual QObject* get(const NetRequest& request, Completion done) = 0;
};

#define TessalyNetTransport_iid "io.tessaly.NetTransport/1"
Q_DECLARE_INTERFACE(NetTransport, TessalyNetTransport_iid)
