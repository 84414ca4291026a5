/*
 * Turns the stored target into a moment and the time left until it into display figures, with the
 * current time passed in by the caller.
 */
#include "CountdownMath.h"

#include <cmath>

namespace CountdownMath {

QDateTime target(const ConfigMap& config, const QDateTime& now, const QTimeZone& zone)
{
    const double value = config.value(QStringLiteral("target")).toNumber().value_or(0);
    if (std::isfinite(value) && value > 0) {
        // Years 1 to 9999: every date outside them would be invalid.
        const double limited = std::min(value, 253402300799.0);
        return QDateTime::fromSecsSinceEpoch(qint64(limited));
    }
    // startOfDay returns the first moment that exists on that day, as a clock change can skip
    // midnight.
    return now.toTimeZone(zone).date().addDays(30).startOfDay(zone);
}

Remaining remaining(const QDateTime& now, const QDateTime& target)
{
    const qint64 s = std::max<qint64>(0, now.secsTo(target));
    Remaining r;
    // Tested in milliseconds: with 400 ms left, every figure is 0 but the target is not reached
    // yet.
    r.reached = now.msecsTo(target) <= 0;
    r.days = s / 86400;
    // 200000 s gives 2 days, 55 - 48 = 7 hours and 3333 - 3300 = 33 minutes.
    r.hours = s / 3600 - r.days * 24;
    r.minutes = s / 60 - (s / 3600) * 60;
    return r;
}

QString dateText(const QDateTime& target, const QLocale& locale)
{
    return locale.toString(target.toLocalTime().date(), QLocale::LongFormat);
}

} // namespace CountdownMath
