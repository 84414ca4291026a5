#pragma once

#include "CodableRect.h"
#include "ConfigValue.h"
#include "WidgetKind.h"

#include <QMap>
#include <QUuid>

/// One widget as stored in a profile.
struct WidgetItem final {
    QUuid id = QUuid::createUuid();
    WidgetKind kind = WidgetKind::clock;
    CodableRect frame;
    ConfigMap config;
    bool hidden = false;
    /// Frame per screen signature (the whole display arrangement it was placed under).
    QMap<QString, CodableRect> displayFrames;

    bool operator==(const WidgetItem&) const = default;
};
