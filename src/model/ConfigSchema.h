#pragma once

#include "ConfigKey.h"
#include "WidgetKind.h"

#include <QDateTime>
#include <QList>

#include <optional>

/// The configuration keys every widget may carry and those of each kind, and the one way
/// widgets and forms read a configuration: a missing key or a value of another type reads as
/// the default, a stored number is limited to its clamp, a choice outside its values reads as
/// the default.
namespace ConfigSchema {

QList<ConfigKey> commonKeys();
QList<ConfigKey> kindKeys(WidgetKind kind);
/// A key of the kind (its own or a common one); nothing for an unknown key.
std::optional<ConfigKey> find(WidgetKind kind, const QString& key);

/// The default of a key whose default is computed when read (the locale's clock and week, the
/// Desktop folder, a countdown 30 days ahead of `now`); nothing for other keys.
std::optional<ConfigValue> computedDefault(WidgetKind kind, const QString& key,
                                           const QDateTime& now = QDateTime::currentDateTime());
/// The value a widget of `kind` sees for `key`; nothing for an unknown key, or for a key
/// without a default (such as "approvedCommand") that is missing.
std::optional<ConfigValue> read(WidgetKind kind, const ConfigMap& config, const QString& key,
                                const QDateTime& now = QDateTime::currentDateTime());

// Typed forms of `read`; an unknown key or a mismatched type gives the type's empty value.
QString text(WidgetKind kind, const ConfigMap& config, const QString& key);
double number(WidgetKind kind, const ConfigMap& config, const QString& key);
bool boolean(WidgetKind kind, const ConfigMap& config, const QString& key);
QStringList list(WidgetKind kind, const ConfigMap& config, const QString& key);

/// Whether the locale prefers a 24-hour clock, weeks starting on Monday, Fahrenheit.
bool localeUses24Hour();
bool localeWeekStartsMonday();
bool localeUsesFahrenheit();

/// Seconds a countdown without a target counts ahead: 30 days.
inline constexpr double defaultCountdownSpan = 2592000;

} // namespace ConfigSchema
