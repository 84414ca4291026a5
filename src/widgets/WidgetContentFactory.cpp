/*
 * Turns a widget model into the view for its kind, with one switch as the only place that ties the
 * two together. Each view gets the model first and the parent last; in between go the accent
 * colour, for kinds that use it, and shared objects. A null result means there is no view to show
 * here, which callers have to handle.
 */
#include "WidgetContentFactory.h"

#include "RemindersService.h"
#include "SystemMonitor.h"
#include "WidgetServices.h"
#include "agenda/AgendaView.h"
#include "battery/BatteryView.h"
#include "calculator/CalculatorWidget.h"
#include "calendar/CalendarView.h"
#include "clock/ClockView.h"
#include "countdown/CountdownView.h"
#include "crypto/CryptoView.h"
#include "label/LabelWidget.h"
#include "launcher/LauncherWidget.h"
#include "links/LinksWidget.h"
#include "noise/NoiseWidget.h"
#include "notes/NotesWidget.h"
#include "nowplaying/NowPlayingView.h"
#include "photo/PhotoView.h"
#include "progress/ProgressView.h"
#include "quote/QuoteView.h"
#include "reminders/RemindersView.h"
#include "script/ScriptView.h"
#include "shortcuts/ShortcutsView.h"
#include "stopwatch/StopwatchView.h"
#include "system/GpuView.h"
#include "system/NetworkView.h"
#include "system/SystemStatsView.h"
#include "timer/TimerView.h"
#include "todo/TodoWidget.h"
#include "weather/WeatherView.h"
#include "web/WebEngineLoader.h"
#include "web/WebView.h"

// The kind is read once, so the view's type is settled at this call. The accent is likewise passed
// only at construction. A view made with a null parent has no Qt owner, so the caller has to take
// charge of it.
QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)
{
    if (!model)
        return nullptr;
    // Views that stand on a shared service get it here; without the composition root's
    // services (a bare chrome test) those kinds keep their placeholder.
    WidgetServices* services = WidgetServices::current();
    // One line per kind, in the order of WidgetKind.
    switch (model->kind()) {
    // clang-format off
    case WidgetKind::clock: return new ClockView(model, accent, parent);
    case WidgetKind::calendar: return new CalendarView(model, accent, parent);
    case WidgetKind::agenda: return new AgendaView(model, accent, parent);
    // System stats, network and GPU views are all given the same shared monitor, so several of
    // them on the desktop do not each bring their own.
    case WidgetKind::systemStats: return new SystemStatsView(model, SystemMonitor::shared(), accent, parent);
    case WidgetKind::weather: return services ? new WeatherView(model, services->weather(), parent) : nullptr;
    case WidgetKind::notes: return new NotesWidget(model, parent);
    case WidgetKind::todo: return new TodoWidget(model, parent);
    case WidgetKind::nowPlaying: return services ? new NowPlayingView(model, services->nowPlaying(), services->net(), parent) : nullptr;
    case WidgetKind::launcher: return new LauncherWidget(model, parent);
    case WidgetKind::links: return new LinksWidget(model, parent);
    case WidgetKind::web: return new WebView(model, services ? &services->store() : nullptr, WebEngineLoader::shared(), parent);
    case WidgetKind::script: return new ScriptView(model, {}, parent);
    case WidgetKind::shortcuts: return new ShortcutsView(model, {}, parent);
    case WidgetKind::timer: return new TimerView(model, accent, parent);
    case WidgetKind::photo: return new PhotoView(model, parent);
    case WidgetKind::label: return new LabelWidget(model, parent);
    case WidgetKind::zone: return nullptr; // the zone view, made by the composition root
    case WidgetKind::calculator: return new CalculatorWidget(model, parent);
    case WidgetKind::stopwatch: return new StopwatchView(model, accent, parent);
    case WidgetKind::countdown: return new CountdownView(model, accent, parent);
    case WidgetKind::progress: return new ProgressView(model, accent, parent);
    case WidgetKind::quote: return new QuoteView(model, accent, parent);
    case WidgetKind::battery: return new BatteryView(model, accent, parent);
    // As with the monitor, every reminders view is handed the same shared service.
    case WidgetKind::reminders: return new RemindersView(model, RemindersService::shared(), parent);
    case WidgetKind::crypto: return new CryptoView(model, services ? &services->net() : nullptr, parent);
    case WidgetKind::noise: return new NoiseWidget(model, parent);
    case WidgetKind::network: return new NetworkView(model, SystemMonitor::shared(), accent, parent);
    case WidgetKind::gpu: return new GpuView(model, SystemMonitor::shared(), accent, parent);
    // clang-format on
    }
    // The switch has no `default`, so compilers that check enum switches can warn when a new kind
    // lacks a line. Until it gets one, such a kind ends up here and has no view.
    return nullptr;
}
