#pragma once

#include "ConfigValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One configuration key of a widget kind: its value type, its default when missing or of
/// another type (none where the default is computed, such as a locale preference), the range a
/// finite stored number is limited to when read, and the values a choice allows.
struct ConfigKey final {
    QString key;
    ConfigValue::Type type = ConfigValue::Type::String;
    std::optional<ConfigValue> defaultValue;
    std::optional<double> lowest;
    std::optional<double> highest;
    /// The texts a choice key holds; a stored text outside them reads as the default.
    QStringList allowedTexts;
    /// The numbers a picker offers; other stored numbers still read as they are.
    QList<double> allowedNumbers;

    bool operator==(const ConfigKey&) const = default;
};
