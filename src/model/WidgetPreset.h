#pragma once

#include "ConfigValue.h"
#include "PresetCategory.h"
#include "WidgetKind.h"

#include <QSizeF>
#include <QString>

/// One catalogue entry: a kind with a starting size and configuration.
struct WidgetPreset final {
    QString id;
    WidgetKind kind = WidgetKind::clock;
    QString title;
    QString subtitle;
    QString symbol;
    PresetCategory category = PresetCategory::essentials;
    QSizeF size;
    ConfigMap config;

    bool operator==(const WidgetPreset&) const = default;
};
