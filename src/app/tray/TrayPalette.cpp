/*
 * Fills a palette in one pass from a theme: first light or dark, then the accent, then the fixed
 * colours of that side.
 */
#include "TrayPalette.h"

#include "ColorScheme.h"
#include "Colour.h"
#include "Theme.h"


TrayPalette TrayPalette::forTheme(const Theme& theme)
{
    TrayPalette p;
    switch (theme.appearance) {
    case AppearanceMode::light: p.dark = false; break;
    case AppearanceMode::dark: p.dark = true; break;
    case AppearanceMode::automatic:
        // Asked once here; the palette keeps the answer until forTheme is called again.
        p.dark = ColorScheme::shared().prefersDark();
        break;
    }
    const Rgb a = parseColour(theme.accentHex);
    p.accent = QColor::fromRgbF(float(a.r), float(a.g), float(a.b));
    if (p.dark) {
        p.background = QColor(0x2A, 0x2A, 0x2E);
        p.primary = QColor(0xF5, 0xF5, 0xF7);
        // Alpha 153 of 255 is 60 %, so the background shows through.
        p.secondary = QColor(0xEB, 0xEB, 0xF5, 153);
        p.quaternaryFill = QColor(0x76, 0x76, 0x80, 46);
    } else {
        p.background = QColor(0xF6, 0xF6, 0xF6);
        p.primary = QColor(0x1D, 0x1D, 0x1F);
        p.secondary = QColor(0x3C, 0x3C, 0x43, 153);
        p.quaternaryFill = QColor(0x74, 0x74, 0x80, 20);
    }
    return p;
}
