#pragma once

#include <QString>

#include <utility>
#include <variant>

/// The reason an operation failed, in words a user can read.
struct Error final {
    QString text;
    bool operator==(const Error&) const = default;
};

/// A value or the error that prevented it.
template <typename T>
class Result final {
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(m_data); }
    T& value() { return std::get<0>(m_data); }
    const T* operator->() const { return &value(); }
    QString error() const { return ok() ? QString() : std::get<1>(m_data).text; }

private:
    std::variant<T, Error> m_data;
};

/// Success or the error that prevented it.
template <>
class Result<void> final {
public:
    Result() = default;
    Result(Error error) : m_failed(true), m_error(std::move(error.text)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    QString error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};
