#include "WidgetContentFactory.h"

QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)
{
    if (!model)
        return nullptr;
    Q_UNUSED(accent);
    Q_UNUSED(parent);
    // Keep one case per kind, in the order of WidgetKind, so merges stay line-sized.
    switch (model->kind()) {
    case WidgetKind::clock:
    case WidgetKind::calendar:
    case WidgetKind::agenda:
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
    case WidgetKind::timer:
    case WidgetKind::photo:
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
    case WidgetKind::network:
    case WidgetKind::gpu:
        return nullptr;
    }
    return nullptr;
}
