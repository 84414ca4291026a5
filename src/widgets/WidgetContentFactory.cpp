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
    case WidgetKind::systemStats:
    case WidgetKind::weather:
    case WidgetKind::notes:
    case WidgetKind::todo:
    case WidgetKind::nowPlaying:
    case WidgetKind::launcher:
    case WidgetKind::links:
    case WidgetKind::web:
    case WidgetKind::script:
    case WidgetKind::shortcuts:
    case WidgetKind::timer: return new TimerView(model, accent, parent);
    case WidgetKind::photo:
    case WidgetKind::label:
    case WidgetKind::zone:
    case WidgetKind::calculator:
    case WidgetKind::stopwatch: return new StopwatchView(model, accent, parent);
    case WidgetKind::countdown: return new CountdownView(model, accent, parent);
    case WidgetKind::progress: return new ProgressView(model, accent, parent);
    case WidgetKind::quote: return new QuoteView(model, accent, parent);
    case WidgetKind::battery: return new BatteryView(model, accent, parent);
    case WidgetKind::reminders:
    case WidgetKind::crypto:
    case WidgetKind::noise:
    case WidgetKind::network:
    case WidgetKind::gpu:
        return nullptr;
    }
    return nullptr;
}
