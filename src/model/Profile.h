/*
 * Groups widgets under a name and a symbol; each default-built profile gets a fresh id, so two of
 * them compare unequal.
 */
#pragma once

#include "WidgetItem.h"

#include <QList>
#include <QString>
#include <QUuid>

/// A named desktop layout.
struct Profile final {
    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("Desktop");
    QString symbol = QStringLiteral("rectangle.3.group");
    QList<WidgetItem> widgets;

    bool operator==(const Profile&) const = default;
};
