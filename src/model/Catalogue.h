#pragma once

#include "WidgetPreset.h"

#include <QList>

#include <optional>

/// The built-in knowledge of what widgets exist: kind titles and symbols, and the presets the
/// gallery offers, in order.
namespace Catalogue {

QString kindTitle(WidgetKind kind);
QString kindSymbol(WidgetKind kind);

/// The 36 presets, built once per process.
const QList<WidgetPreset>& presets();
std::optional<WidgetPreset> preset(const QString& id);

/// The launcher's starting applications: a mail client, a web browser, a text editor, a
/// calendar and a music player, each the first installed of a few common ones, in that order.
QStringList defaultApplications();
/// The "Wi-Fi Settings" link target of this desktop, or nothing when it offers none.
std::optional<QString> networkSettingsTarget();

} // namespace Catalogue
