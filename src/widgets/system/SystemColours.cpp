/*
 * Returns fixed colours in pairs, the brighter or lighter variant for dark backgrounds, so callers
 * pass the current theme each time instead of caching a colour.
 */
#include "SystemColours.h"

namespace SystemColours {

QColor purple(bool dark)
{
    return dark ? QColor(0xBF, 0x5A, 0xF2) : QColor(0xAF, 0x52, 0xDE);
}
QColor orange(bool dark)
{
    return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}
QColor red(bool dark)
{
    return dark ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}
QColor green(bool dark)
{
    return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59);
}

} // namespace SystemColours
