#pragma once

#include "NetFailure.h"

#include <QNetworkReply>
#include <QString>

/// Every way a fetch (or a request built on one) can fail: the gate's own failure, the
/// transport's error as Qt reports it, or an answer that could not be decoded.
struct NetError final {
    enum class Kind { failure, transport, decoding };

    Kind kind = Kind::failure;
    NetFailure failure;
    QNetworkReply::NetworkError transport = QNetworkReply::NoError;
    QString detail;

    static NetError from(NetFailure f) { return {Kind::failure, f, QNetworkReply::NoError, {}}; }
    static NetError transportError(QNetworkReply::NetworkError code, const QString& text = {})
    {
        return {Kind::transport, {}, code, text};
    }
    static NetError decoding(const QString& text)
    {
        return {Kind::decoding, {}, QNetworkReply::NoError, text};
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
