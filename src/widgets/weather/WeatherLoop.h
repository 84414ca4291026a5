#pragma once

#include "NetResult.h"
#include "WeatherData.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// The weather widget's refresh loop as plain state: when the next fetch is due, and what a
/// fetch's answer does to the shown record and the failure text. Times come from the caller
/// (wall-clock time, which keeps counting across system sleep).
class WeatherLoop final {
public:
    static constexpr qint64 refreshSeconds = 1800;

    const std::optional<WeatherData>& data() const { return m_data; }
    const std::optional<QString>& error() const { return m_error; }
    const QString& identity() const { return m_identity; }
    bool inFlight() const { return m_inFlight; }

    /// A new identity starts over with nothing shown; returns whether it was new.
    bool setIdentity(const QString& identity);
    /// The widget came back on screen: the next fetch is due at once; the record stays.
    void restart();
    /// Whether a fetch should start at `now`.
    bool due(const QDateTime& now) const;
    /// Marks a fetch as started; the token names it for `finish`.
    quint64 begin(const QDateTime& now);
    /// Applies the answer of fetch `token` for `city`; an answer of an older identity is
    /// dropped. Returns whether what is shown changed.
    bool finish(quint64 token, const NetResult<WeatherData>& result, const QString& city);

private:
    std::optional<WeatherData> m_data;
    std::optional<QString> m_error;
    QString m_identity;
    std::optional<QDateTime> m_lastStart;
    bool m_inFlight = false;
    quint64 m_token = 0;
};
