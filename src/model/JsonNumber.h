#pragma once

#include <QJsonValue>

#include <optional>

/// Numbers in the settings document. JSON has no non-finite numbers: Qt writes them as null,
/// and a rectangle field that reads null is taken back as not-a-number, so widget repair (not
/// the loss of the widget) decides what happens to it.
inline QJsonValue jsonNumber(double value) { return QJsonValue(value); }

inline std::optional<double> readJsonNumber(const QJsonValue& json)
{
    if (json.isDouble())
        return json.toDouble();
    return std::nullopt;
}
