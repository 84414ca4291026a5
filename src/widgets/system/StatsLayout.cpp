/*
 * Translates a set of system figures into the rings or bars to draw, with their labels, texts and
 * colours. Both lists start with processor, memory and disk and gain a battery entry when the
 * battery figure is present. Values are passed on unlimited; Ring and Bar clamp them when drawing.
 */
#include "StatsLayout.h"

#include "SystemColours.h"
#include "SystemFormat.h"

namespace StatsLayout {

Style style(const QString& configured)
{
    // The match is exact, including case: "Rings" would give bars.
    if (configured == QLatin1String("rings"))
        return Style::rings;
    if (configured == QLatin1String("network"))
        return Style::network;
    return Style::bars;
}

double memoryFraction(const SystemStats& stats)
{
    // The divisor is never below 1, so a total of 0 cannot divide by zero; 8 used of 16 gives 0.5.
    return stats.memUsed / (stats.memTotal <= 1 ? 1.0 : stats.memTotal);
}

QList<Ring> rings(const SystemStats& stats, const QColor& accent, bool dark)
{
    // The entries fill Ring's fields in declaration order. Label and detail have the same type, so
    // swapping them there would still compile and exchange the texts.
    QList<Ring> out{
        {stats.cpu, QStringLiteral("CPU"), SystemFormat::percent(stats.cpu), accent, {}},
        {memoryFraction(stats),
         QStringLiteral("Memory"),
         SystemFormat::memorySize(stats.memUsed),
         SystemColours::purple(dark),
         {}},
        {stats.diskUsedFraction,
         QStringLiteral("Disk"),
         SystemFormat::memorySize(stats.diskFree) + QStringLiteral(" free"),
         SystemColours::orange(dark),
         {}},
    };
    if (stats.battery) {
        const double b = *stats.battery;
        // Exactly 0.2 is still green. While charging, the bolt takes the middle of the ring, so
        // the detail carries the percentage; a low battery stays red then too.
        out.append({b, stats.charging ? QStringLiteral("Charging") : QStringLiteral("Battery"),
                    SystemFormat::percent(b),
                    b < 0.2 ? SystemColours::red(dark) : SystemColours::green(dark),
                    stats.charging ? std::optional(QStringLiteral("bolt.fill")) : std::nullopt});
    }
    return out;
}

QList<Bar> bars(const SystemStats& stats, const QColor& accent, bool dark)
{
    // Bar's field order differs from Ring's: the label comes before the value.
    QList<Bar> out{
        {QStringLiteral("CPU"), stats.cpu, SystemFormat::percent(stats.cpu), accent},
        {QStringLiteral("MEM"), memoryFraction(stats), SystemFormat::memorySize(stats.memUsed),
         SystemColours::purple(dark)},
        {QStringLiteral("DISK"), stats.diskUsedFraction,
         SystemFormat::percent(stats.diskUsedFraction), SystemColours::orange(dark)},
    };
    if (stats.battery)
        out.append({QStringLiteral("BAT"), *stats.battery, SystemFormat::percent(*stats.battery),
                    SystemColours::green(dark)});
    return out;
}

} // namespace StatsLayout
