/*
 * Formats figures as short texts for the widgets: whole percentages, memory sizes and transfer
 * rates. The two byte formats share byteCount, which picks the unit and rounds, then
 * trimmedNumber, which writes the number in the user's locale without trailing zeros.
 */
#include "SystemFormat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

QString trimmedNumber(double value, int decimals)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0) {
        const QString point = locale.decimalPoint();
        // Zeros are cut only after a decimal point: 1.50 becomes 1.5 and 2.00 becomes 2, while a
        // whole 10 keeps its zero.
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
    }
    return text;
}

/// `units` from the smallest; each is 1024 of the one before it, the first is 1024^firstPower
/// bytes.
QString byteCount(double bytes, int firstPower, const QStringList& units,
                  const QList<int>& decimals)
{
    if (!std::isfinite(bytes) || bytes < 0)
        bytes = 0;
    double value = bytes / std::pow(1024.0, firstPower);
    int unit = 0;
    // From MB, 1610612736 bytes start as 1536 and become 1.5 GB. The largest unit has no
    // successor, so its number may pass 1024.
    while (unit + 1 < units.size() && value >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    // Rounding can carry into the next unit ("1,024 MB" reads as "1 GB").
    const double scale = std::pow(10.0, decimals.at(unit));
    double rounded = std::round(value * scale) / scale;
    if (rounded >= 1024.0 && unit + 1 < units.size()) {
        ++unit;
        // Starts again from the unrounded value, as the next unit may have other decimals: 1023.97
        // MB rounds to 1024.0, then 0.99997 GB rounds to 1.
        rounded = std::round(value / 1024.0 * std::pow(10.0, decimals.at(unit))) /
                  std::pow(10.0, decimals.at(unit));
    }
    return trimmedNumber(rounded, decimals.at(unit)) + QLatin1Char(' ') + units.at(unit);
}

} // namespace

namespace SystemFormat {

QString percent(double fraction)
{
    if (!std::isfinite(fraction))
        fraction = 0;
    // A tiny nudge away from zero so 0.29 * 100 (28.999999999999996) counts as 29.
    const double scaled = fraction * 100.0;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9);
    // Cuts instead of rounding, so 0.999 reads 99% and 100% appears once the value is full. The
    // result is not limited to 0..100.
    return QString::number(static_cast<long long>(std::trunc(nudged))) + QLatin1Char('%');
}

QString memorySize(double bytes)
{
    // Units and decimals pair up by position and need the same length; the 2 makes the first unit
    // 1024 * 1024 bytes.
    return byteCount(bytes, 2, {QStringLiteral("MB"), QStringLiteral("GB"), QStringLiteral("TB")},
                     {1, 2, 2});
}

QString transferRate(double bytesPerSecond)
{
    // Less than one full KB, including a negative rate, reads as zero; 1536 gives "1.5 KB/s".
    if (!std::isfinite(bytesPerSecond) || bytesPerSecond < 1024)
        return QStringLiteral("0 KB/s");
    return byteCount(bytesPerSecond, 1,
                     {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")},
                     {1, 1, 2}) +
           QStringLiteral("/s");
}

} // namespace SystemFormat
