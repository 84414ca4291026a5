/*
 * Logs the monotonic time of the first mark() call and lets later calls return at once.
 */
#include "FirstPaint.h"

#include <QLoggingCategory>

#include <ctime>

Q_LOGGING_CATEGORY(lcStartup, "tessaly.startup", QtWarningMsg)

namespace FirstPaint {

void mark()
{
    static bool said = false;
    if (said)
        return;
    // Set before the category check, so a silent first call also uses up the one report.
    said = true;
    if (!lcStartup().isInfoEnabled())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    qCInfo(lcStartup, "first panel painted at monotonic %.3f ms",
           double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6);
}

} // namespace FirstPaint
