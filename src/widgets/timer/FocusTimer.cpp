/*
 * Keeps a countdown's whole state in a configuration map. The functions read it or return a
 * changed copy, so a caller has to store the result for it to take effect. An "endsAt" above 0
 * means running and takes precedence over "pausedLeft"; `toggled` swaps one key for the other and
 * `reset` removes both.
 */
#include "FocusTimer.h"

#include "AutomationQueue.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <cmath>

namespace FocusTimer {

namespace {
const QString endsAtKey = QStringLiteral("endsAt");
const QString pausedLeftKey = QStringLiteral("pausedLeft");

double finiteNumber(const ConfigMap& config, const QString& key)
{
    // Missing, non-numeric and non-finite values all become 0, which the callers read as not set.
    const double value = config.value(key).toNumber().value_or(0);
    return std::isfinite(value) ? value : 0;
}
} // namespace

QList<int> lengths()
{
    return {5, 10, 15, 25, 45, 60, 90};
}

double minutes(const ConfigMap& config)
{
    const double value = config.value(QStringLiteral("minutes")).toNumber().value_or(25);
    // Finiteness is tested first because a NaN would pass through the clamp unchanged.
    return std::isfinite(value) ? std::clamp(value, 1.0, 1440.0) : 25;
}

double endsAt(const ConfigMap& config)
{
    return std::max(0.0, finiteNumber(config, endsAtKey));
}

bool isRunning(const ConfigMap& config)
{
    return endsAt(config) > 0;
}

double remaining(const ConfigMap& config, double now)
{
    if (const double end = endsAt(config); end > 0)
        return std::max(0.0, end - now);
    if (const double left = finiteNumber(config, pausedLeftKey); left > 0)
        return left;
    return minutes(config) * 60;
}

QString text(double remainingSeconds)
{
    // Rounding up keeps "00:00" for the very end: 0.2 seconds still show "00:01", and 3599.5
    // already show "1:00:00".
    const qint64 s = qint64(std::ceil(std::max(0.0, remainingSeconds)));
    const qint64 h = s / 3600;
    const qint64 m = (s / 60) % 60;
    const qint64 sec = s % 60;
    if (h == 0)
        return QStringLiteral("%1:%2")
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(sec, 2, 10, QLatin1Char('0'));
}

double ringFraction(double remainingSeconds, double minutes)
{
    // 600 seconds left of 25 minutes give 1 - 600 / 1500 = 0.6. The clamp covers a paused rest
    // longer than the length, and the lower limit of 1 avoids a division by zero.
    return std::clamp(1.0 - remainingSeconds / std::max(minutes * 60, 1.0), 0.0, 1.0);
}

ConfigMap toggled(ConfigMap config, double now)
{
    // Taken before the keys change, since it depends on them. Paused at 400 with the end at 1000,
    // the timer keeps 600; started again at 700, it ends at 1300.
    const double left = remaining(config, now);
    if (isRunning(config)) {
        config.insert(pausedLeftKey, left);
        config.remove(endsAtKey);
    } else {
        config.insert(endsAtKey, now + left);
        config.remove(pausedLeftKey);
    }
    return config;
}

ConfigMap reset(ConfigMap config)
{
    config.remove(endsAtKey);
    config.remove(pausedLeftKey);
    return config;
}

ConfigMap withLength(ConfigMap config, int length)
{
    config.insert(QStringLiteral("minutes"), length);
    // Without the reset a running timer would keep its old end, and a paused one its old rest.
    return reset(std::move(config));
}

QDBusMessage notification(const QString& title)
{
    QDBusMessage call = AutomationQueue::notificationCall(
        QCoreApplication::translate("FocusTimer", "%1 finished").arg(title),
        QCoreApplication::translate("FocusTimer", "Time for a break."));
    QList<QVariant> args = call.arguments();
    // The freedesktop sound theme's name for a finished countdown.
    const QVariantMap hints{{QStringLiteral("sound-name"), QStringLiteral("alarm-clock-elapsed")}};
    // The desktop's Notify call has eight arguments, with the hints at index 6. A call of another
    // shape goes out without the sound.
    if (args.size() == 8)
        args[6] = hints;
    call.setArguments(args);
    return call;
}

} // namespace FocusTimer
