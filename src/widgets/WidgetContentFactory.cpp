#include "WidgetContentFactory.h"

#include "SystemMonitor.h"
#include "WidgetServices.h"
#include "nowplaying/NowPlayingView.h"
#include "photo/PhotoView.h"
#include "system/GpuView.h"
#include "system/NetworkView.h"
#include "system/SystemStatsView.h"
#include "weather/WeatherView.h"

QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)
{
    if (!model)
        return nullptr;
    Q_UNUSED(accent);
    Q_UNUSED(parent);
    WidgetServices* services = WidgetServices::current();
    // Keep one case per kind, in the order of WidgetKind, so merges stay line-sized.
    switch (model->kind()) {
    case WidgetKind::clock:
    case WidgetKind::calendar:
    case WidgetKind::agenda:
        return nullptr;
    case WidgetKind::systemStats:
        return new SystemStatsView(model, SystemMonitor::shared(), accent, parent);
    case WidgetKind::weather:
        return services ? new WeatherView(model, services->weather(), parent) : nullptr;
    case WidgetKind::notes:
    case WidgetKind::todo:
        return nullptr;
    case WidgetKind::nowPlaying:
        return services ? new NowPlayingView(model, services->nowPlaying(), parent) : nullptr;
    case WidgetKind::launcher:
    case WidgetKind::links:
    case WidgetKind::web:
    case WidgetKind::script:
    case WidgetKind::shortcuts:
    case WidgetKind::timer:
        return nullptr;
    case WidgetKind::photo:
        return new PhotoView(model, parent);
    case WidgetKind::label:
    case WidgetKind::zone:
    case WidgetKind::calculator:
    case WidgetKind::stopwatch:
    case WidgetKind::countdown:
    case WidgetKind::progress:
    case WidgetKind::quote:
    case WidgetKind::battery:
    case WidgetKind::reminders:
    case WidgetKind::crypto:
    case WidgetKind::noise:
        return nullptr;
    case WidgetKind::network:
        return new NetworkView(model, SystemMonitor::shared(), accent, parent);
    case WidgetKind::gpu:
        return new GpuView(model, SystemMonitor::shared(), accent, parent);
        return nullptr;
    }
    return nullptr;
}
