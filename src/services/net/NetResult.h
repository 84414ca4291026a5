#pragma once

#include "NetError.h"

#include <utility>

/// A value fetched from the network, or the error that prevented it.
template <typename T> class NetResult final {
public:
    NetResult(T value) : m_value(std::move(value)), m_ok(true) {}
    NetResult(NetError error) : m_error(std::move(error)) {}
    NetResult(NetFailure failure) : m_error(NetError::from(failure)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    /// Meaningful only when ok().
    const T& value() const { return m_value; }
    /// Meaningful only when not ok().
    const NetError& error() const { return m_error; }

private:
    // A plain member rather than an optional or variant: T is always default-constructible
    // here, and GCC's -O3 flow analysis misreports those wrappers as uninitialised.
    T m_value{};
    bool m_ok = false;
    NetError m_error;
};
