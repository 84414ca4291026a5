#pragma once

#include "ConfigKey.h"
#include "WidgetKind.h"

#include <QList>

/// The configuration keys every widget may carry and those of each kind.
namespace ConfigSchema {

QList<ConfigKey> commonKeys();
QList<ConfigKey> kindKeys(WidgetKind kind);
/// A key of the kind (its own or a common one); nothing for an unknown key.
std::optional<ConfigKey> find(WidgetKind kind, const QString& key);

} // namespace ConfigSchema
