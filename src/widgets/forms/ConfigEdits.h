#pragma once

#include "ConfigValue.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// The plain rules behind the configuration forms' special rows, so tests reach them directly.
namespace ConfigEdits {

/// `config` with `key` set to `value`, or removed when there is none.
ConfigMap with(ConfigMap config, const QString& key, const std::optional<ConfigValue>& value);
/// A command typed in the settings counts as approved: both keys get the same text.
ConfigMap withCommand(ConfigMap config, const QString& command);

/// The quotes as one text, one per line.
QString quotesText(const QStringList& quotes);
/// The text split at every line break, empty lines kept (an empty text is one empty entry).
QStringList quotesFromText(const QString& text);

/// A link entry read as name and target: split at the first "|" dropping empty pieces; when
/// two pieces remain they are the two, otherwise both are the whole entry.
std::pair<QString, QString> splitLink(const QString& entry);
QString joinLink(const QString& name, const QString& url);
/// What "Add Link" appends.
inline constexpr const char* newLinkEntry = "New|https://";

/// `list` without any entry equal to `value`.
QStringList removingAll(QStringList list, const QString& value);
/// `list` with each of `additions` appended that it does not hold yet.
QStringList appendingNew(QStringList list, const QStringList& additions);

/// The names a shortcut listing printed: lines without empty ones, in plain ascending order.
QStringList shortcutNames(const QString& output);
/// A time-zone identifier as the picker shows it: underscores as spaces.
QString timeZoneTitle(const QString& id);

} // namespace ConfigEdits
