#include "WidgetContentFactory.h"

#include "agenda/AgendaView.h"
#include "battery/BatteryView.h"
#include "calendar/CalendarView.h"
#include "clock/ClockView.h"
#include "countdown/CountdownView.h"
#include "progress/ProgressView.h"
#include "quote/QuoteView.h"
#include "stopwatch/StopwatchView.h"
#include "timer/TimerView.h"

QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)
{
    if (!model)
        return nullptr;
    // Keep one case per kind, in the order of WidgetKind, so merges stay line-sized.
    switch (model->kind()) {
    case WidgetKind::clock: return new ClockView(model, accent, parent);
    case WidgetKind::calendar: return new CalendarView(model, accent, parent);
    case WidgetKind::agenda: return new AgendaView(model, accent, parent);
    case WidgetKind::systemStats: return nullptr;
    case WidgetKind::weather: return nullptr;
    case WidgetKind::notes: return nullptr;
    case WidgetKind::todo: return nullptr;
    case WidgetKind::nowPlaying: return nullptr;
    case WidgetKind::launcher: return nullptr;
    case WidgetKind::links: return nullptr;
    case WidgetKind::web: return nullptr;
    case WidgetKind::script: return nullptr;
    case WidgetKind::shortcuts: return nullptr;
    case WidgetKind::timer: return new TimerView(model, accent, parent);
    case WidgetKind::photo: return nullptr;
    case WidgetKind::label: return nullptr;
    case WidgetKind::zone: return nullptr;
    case WidgetKind::calculator: return nullptr;
    case WidgetKind::stopwatch: return new StopwatchView(model, accent, parent);
    case WidgetKind::countdown: return new CountdownView(model, accent, parent);
    case WidgetKind::progress: return new ProgressView(model, accent, parent);
    case WidgetKind::quote: return new QuoteView(model, accent, parent);
    case WidgetKind::battery: return new BatteryView(model, accent, parent);
    case WidgetKind::reminders: return nullptr;
    case WidgetKind::crypto: return nullptr;
    case WidgetKind::noise: return nullptr;
    case WidgetKind::network: return nullptr;
    case WidgetKind::gpu: return nullptr;
    }
    return nullptr;
}
