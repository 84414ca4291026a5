/*
 * Puts counts and names into the popover's English texts, with a plural s unless the count is 1.
 */
#include "TrayTexts.h"

namespace TrayTexts {

QString tidyResult(int moved)
{
    if (moved <= 0)
        return QStringLiteral("Already tidy");
    return QStringLiteral("Moved %1 file%2").arg(moved).arg(moved == 1 ? "" : "s");
}

QString footer(int widgets, const QString& profile)
{
    // One arg call fills both remaining places, so a profile named "%2" stays as typed.
    return QStringLiteral("%1 widget%2 · %3").arg(widgets).arg(widgets == 1 ? "" : "s", profile);
}

} // namespace TrayTexts
