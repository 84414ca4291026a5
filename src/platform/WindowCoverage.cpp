/*
 * Starts from the window's parts that lie on monitors and subtracts each window above until
 * nothing is left or the list ends.
 */
#include "WindowCoverage.h"

#include <QRegion>

namespace WindowCoverage {

bool isCovered(const QRect& window, const QList<QRect>& above, const QList<QRect>& monitors)
{
    QRegion onMonitors;
    for (const QRect& m : monitors)
        onMonitors += m.intersected(window);
    for (const QRect& a : above) {
        if (onMonitors.isEmpty())
            break;
        onMonitors -= a;
    }
    return onMonitors.isEmpty();
}

bool stackingCounts(const SessionKind& session) { return !session.wayland; }

} // namespace WindowCoverage
