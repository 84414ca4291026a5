#pragma once

#include <QColor>
#include <QString>

/// The battery widget's texts and colour, as plain functions.
namespace BatteryText {

/// Red below 20 %, else green while charging, else the accent.
QColor colour(double fraction, bool charging, const QColor& accent);
/// The charge as a truncated whole percent followed by "%".
QString percent(double fraction);
/// "Charging"; else from the estimate: "Plugged in" (-2), "Calculating…" (no estimate), or
/// hours and minutes left, e.g. "3h 5m left".
QString status(bool charging, double secondsLeft);

} // namespace BatteryText
