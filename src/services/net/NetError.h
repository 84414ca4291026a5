#pragma once

#include "NetFailure.h"

#include <QString>

/// Every way a fetch (or a request built on one) can fail: the gate's own failure, the
/// transport's error, or an answer that could not be decoded.
struct NetError final {
    enum class Kind { failure, transport, decoding };
    /// What went wrong below HTTP, in the transport's terms mapped to the program's own.
    enum class Transport {
        none,
        connectionRefused,
        remoteHostClosed,
        hostNotFound,
        timeout,
        tlsHandshakeFailed,
        network,
        proxy,
        protocol,
        other,
    };

    Kind kind = Kind::failure;
    NetFailure failure;
    Transport transport = Transport::none;
    QString detail;

    static NetError from(NetFailure f) { return {Kind::failure, f, Transport::none, {}}; }
    static NetError transportError(Transport code, const QString& text = {})
    {
        return {Kind::transport, {}, code, text};
    }
    static NetError decoding(const QString& text)
    {
        return {Kind::decoding, {}, Transport::none, text};
    }

    bool operator==(const NetError& other) const
    {
        if (kind != other.kind)
            return false;
        switch (kind) {
        case Kind::failure:
            return failure == other.failure;
        case Kind::transport:
            return transport == other.transport;
        case Kind::decoding:
            return true;
        }
        return false;
    }
};
