/*
 * Converts enum cases to text and back by using the case's ordinal as an index into one array, so
 * both directions share the same table.
 */
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

/// Stored names of an enumeration whose cases are 0..N-1, in declaration order.
template <typename E, std::size_t N>
struct EnumNames final {
    std::array<const char*, N> names;

    QString name(E value) const
    {
        const auto i = static_cast<std::size_t>(value);
        // The bound also catches negative values, which become huge once cast to size_t.
        return i < N ? QString::fromLatin1(names[i]) : QString();
    }

    std::optional<E> value(const QString& text) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (text == QLatin1String(names[i]))
                return static_cast<E>(i);
        }
        return std::nullopt;
    }

    std::array<E, N> all() const
    {
        std::array<E, N> out{};
        for (std::size_t i = 0; i < N; ++i)
            out[i] = static_cast<E>(i);
        return out;
    }
};
