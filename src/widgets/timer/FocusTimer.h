#pragma once

#include "ConfigValue.h"

#include <QDBusMessage>
#include <QList>
#include <QString>

/// The focus timer's arithmetic over its configuration ("minutes", and the run state
/// "endsAt" while running or "pausedLeft" while paused), as plain functions. Times are
/// seconds since 1970.
namespace FocusTimer {

/// The length menu's choices, in minutes.
QList<int> lengths();

/// "minutes", limited to 1 ... 1440; a missing, non-numeric or non-finite value is 25.
double minutes(const ConfigMap& config);
/// The end moment while running; 0 when not running.
double endsAt(const ConfigMap& config);
bool isRunning(const ConfigMap& config);
/// Seconds left: until "endsAt" while running (never below 0), else "pausedLeft" when above
/// 0, else the whole length.
double remaining(const ConfigMap& config, double now);
/// The remaining time rounded up to whole seconds: "MM:SS" below an hour, "H:MM:SS" from one.
QString text(double remainingSeconds);
/// How much of the ring is filled: 1 − remaining / length.
double ringFraction(double remainingSeconds, double minutes);

/// Play or pause: a running timer keeps what is left in "pausedLeft"; a stopped one runs on
/// from what is left.
ConfigMap toggled(ConfigMap config, double now);
/// Back to the full length, stopped.
ConfigMap reset(ConfigMap config);
/// A new length, which also resets.
ConfigMap withLength(ConfigMap config, int minutes);

/// The desktop notification a finished timer posts: "<title> finished", "Time for a break."
/// with the completion sound.
QDBusMessage notification(const QString& title);

} // namespace FocusTimer
