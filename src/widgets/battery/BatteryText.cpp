/*
 * Turns a charge, a charging flag and a time estimate into a colour and texts, keeping no state.
 */
#include "BatteryText.h"

#include <QCoreApplication>

#include <cmath>

namespace BatteryText {

QColor colour(double fraction, bool charging, const QColor& accent)
{
    // Low charge wins over charging: 0.15 on the charger is still red.
    if (fraction < 0.2)
        return QColor(0xFF, 0x45, 0x3A);
    if (charging)
        return QColor(0x30, 0xD1, 0x58);
    return accent;
}

QString percent(double fraction)
{
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    // 0.29 * 100 comes out just under 29 in binary; the tiny addend keeps the floor from giving
    // 28.
    return QString::number(int(std::floor(f * 100 + 1e-9))) + QLatin1Char('%');
}

QString status(bool charging, double secondsLeft)
{
    if (charging)
        return QCoreApplication::translate("BatteryText", "Charging");
    // Tested before the general negative case, which would otherwise take it.
    if (secondsLeft == -2)
        return QCoreApplication::translate("BatteryText", "Plugged in");
    if (!std::isfinite(secondsLeft) || secondsLeft < 0)
        return QCoreApplication::translate("BatteryText", "Calculating…");
    const qint64 m = qint64(secondsLeft / 60);
    return QCoreApplication::translate("BatteryText", "%1h %2m left").arg(m / 60).arg(m % 60);
}

} // namespace BatteryText
