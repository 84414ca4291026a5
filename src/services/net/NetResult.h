#pragma once

#include "NetError.h"

#include <utility>
#include <variant>

/// A value fetched from the network, or the error that prevented it.
template <typename T>
class NetResult final {
public:
    NetResult(T value) : m_data(std::move(value)) {}
    NetResult(NetError error) : m_data(std::move(error)) {}
    NetResult(NetFailure failure) : m_data(NetError::from(failure)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_data); }
    const NetError& error() const { return std::get<1>(m_data); }

private:
    std::variant<T, NetError> m_data;
};
