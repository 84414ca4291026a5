#pragma once

#include "ThemeEnums.h"

#include <QList>
#include <QString>

/// How every widget is drawn; the defaults are the built-in theme "Glass".
struct Theme final {
    QString name = QStringLiteral("Glass");
    MaterialStyle material = MaterialStyle::glass;
    QString tintHex = QStringLiteral("#000000");
    double tintOpacity = 0;
    QString solidHex = QStringLiteral("#1C1C1E");
    QString gradientA = QStringLiteral("#5E5CE6");
    QString gradientB = QStringLiteral("#0A84FF");
    QString accentHex = QStringLiteral("#0A84FF");
    double cornerRadius = 22;
    FontStyle font = FontStyle::rounded;
    AppearanceMode appearance = AppearanceMode::automatic;
    bool shadow = true;
    bool border = true;
    double opacity = 1;
    double padding = 14;

    bool operator==(const Theme&) const = default;
};

/// The ten themes offered by Studio, "Glass" first.
QList<Theme> builtInThemes();
