#pragma once

#include "AppSettings.h"
#include "Result.h"

#include <QByteArray>
#include <QJsonObject>

/// The settings document's JSON form: pretty-printed, keys sorted, UUIDs upper case, every key
/// written except an absent "activeProfileID". Reading is tolerant: each key falls back to its
/// own default, unreadable widgets, profiles and rules are dropped, kept widgets are repaired.
namespace SettingsCodec {

QByteArray encode(const AppSettings& settings);
/// Fails only when the bytes are not JSON or the top level is not an object.
Result<AppSettings> decode(const QByteArray& bytes);

QJsonObject widgetItemToJson(const WidgetItem& item);
/// Reads one widget without repairing it; nothing when "kind" or "frame" cannot be read.
std::optional<WidgetItem> widgetItemFromJson(const QJsonValue& json);

QString uuidText(const QUuid& id);
/// The canonical 36-character form, any case; nothing otherwise.
std::optional<QUuid> readUuid(const QJsonValue& json);

} // namespace SettingsCodec
