#pragma once

#include <QString>

#include <array>
#include <optional>

/// The 28 kinds of widget; the order is the stored ordinal.
enum class WidgetKind {
    clock, calendar, agenda, systemStats, weather, notes, todo,
    nowPlaying, launcher, links, web, script, shortcuts, timer,
    photo, label, zone, calculator, stopwatch, countdown, progress,
    quote, battery, reminders, crypto, noise, network, gpu,
};

inline constexpr int widgetKindCount = 28;

QString widgetKindName(WidgetKind kind);
std::optional<WidgetKind> widgetKindFromName(const QString& name);
std::array<WidgetKind, widgetKindCount> allWidgetKinds();

/// Smallest size a widget of this kind may have (width, height).
struct MinimumSize final {
    double width;
    double height;
};
MinimumSize minimumSize(WidgetKind kind);
