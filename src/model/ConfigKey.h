#pragma once

#include "ConfigValue.h"

#include <QString>

#include <optional>

/// One configuration key of a widget kind: its value type, its default when missing or of
/// another type (none where the default is computed, such as a locale preference), and the
/// range a finite stored number is limited to when read.
struct ConfigKey final {
    QString key;
    ConfigValue::Type type = ConfigValue::Type::String;
    std::optional<ConfigValue> defaultValue;
    std::optional<double> lowest;
    std::optional<double> highest;

    bool operator==(const ConfigKey&) const = default;
};
