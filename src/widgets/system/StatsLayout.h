#pragma once

#include "Bar.h"
#include "Ring.h"
#include "SystemStats.h"

#include <QColor>
#include <QList>
#include <QString>

/// What the system stats widget shows for a set of figures: its style, its rings and its bars.
namespace StatsLayout {

enum class Style { rings, bars, network };

/// "rings" (also when the key is missing), "network", and the bars for anything else.
Style style(const QString& configured);
/// memUsed / memTotal, divided by 1 when the total is 1 or less.
double memoryFraction(const SystemStats& stats);
/// CPU, Memory, Disk, and Battery when there is one (red below 20 %, a bolt while charging).
QList<Ring> rings(const SystemStats& stats, const QColor& accent, bool dark);
/// CPU, MEM, DISK, and BAT when there is one (always green).
QList<Bar> bars(const SystemStats& stats, const QColor& accent, bool dark);

} // namespace StatsLayout
