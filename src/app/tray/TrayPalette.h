#pragma once

#include <QColor>

struct Theme;

/// The popover's colours: light or dark as the theme's appearance says (the desktop's own
/// palette decides "automatic"), and the theme's accent.
struct TrayPalette final {
    bool dark = false;
    QColor background;
    QColor primary;
    QColor secondary;
    QColor quaternaryFill;
    QColor accent;

    static TrayPalette forTheme(const Theme& theme);
};
