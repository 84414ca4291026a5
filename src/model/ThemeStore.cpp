/*
 * Holds the current theme; assigning an equal one still announces it.
 */
#include "ThemeStore.h"

void ThemeStore::setTheme(const Theme& theme)
{
    const bool changed = !(theme == m_theme);
    m_theme = theme;
    Q_EMIT themeChanged(m_theme);
    if (changed)
        Q_EMIT saveRequested();
}
