#pragma once

#include <QtGlobal>

/// Why the network gate refused a request or its answer. Carries no text: every caller words
/// the failure itself.
struct NetFailure final {
    enum class Kind { badStatus, disabled, insecure, hostNotAllowed, tooLarge, noTransport };

    Kind kind = Kind::disabled;
    /// The HTTP status, for `badStatus` only.
    qint64 status = 0;

    static NetFailure badStatus(qint64 code) { return {Kind::badStatus, code}; }
    static NetFailure disabled() { return {Kind::disabled, 0}; }
    static NetFailure insecure() { return {Kind::insecure, 0}; }
    static NetFailure hostNotAllowed() { return {Kind::hostNotAllowed, 0}; }
    static NetFailure tooLarge() { return {Kind::tooLarge, 0}; }
    /// The network plugin could not be loaded: nothing was sent.
    static NetFailure noTransport() { return {Kind::noTransport, 0}; }

    bool operator==(const NetFailure& other) const
    {
        return kind == other.kind && (kind != Kind::badStatus || status == other.status);
    }
};
