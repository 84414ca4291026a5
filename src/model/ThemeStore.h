#pragma once

#include "Colour.h"
#include "Theme.h"

#include <QObject>

/// The current theme. A real change asks for a delayed save through `saveRequested`.
class ThemeStore final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const Theme& theme() const { return m_theme; }
    void setTheme(const Theme& theme);
    Rgb accent() const { return parseColour(m_theme.accentHex); }

Q_SIGNALS:
    void themeChanged(const Theme& theme);
    void saveRequested();

private:
    Theme m_theme;
};
