#include "WidgetContentFactory.h"

#include "calculator/CalculatorWidget.h"
#include "label/LabelWidget.h"
#include "launcher/LauncherWidget.h"
#include "links/LinksWidget.h"
#include "noise/NoiseWidget.h"
#include "notes/NotesWidget.h"
#include "todo/TodoWidget.h"

QWidget* makeWidgetContent(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)
{
    if (!model)
        return nullptr;
    Q_UNUSED(accent);
    // Keep one case per kind, in the order of WidgetKind, so merges stay line-sized.
    switch (model->kind()) {
    // clang-format off
    case WidgetKind::clock: return nullptr;
    case WidgetKind::calendar: return nullptr;
    case WidgetKind::agenda: return nullptr;
    case WidgetKind::systemStats: return nullptr;
    case WidgetKind::weather: return nullptr;
    case WidgetKind::notes: return new NotesWidget(model, parent);
    case WidgetKind::todo: return new TodoWidget(model, parent);
    case WidgetKind::nowPlaying: return nullptr;
    case WidgetKind::launcher: return new LauncherWidget(model, parent);
    case WidgetKind::links: return new LinksWidget(model, parent);
    case WidgetKind::web: return nullptr;
    case WidgetKind::script: return nullptr;
    case WidgetKind::shortcuts: return nullptr;
    case WidgetKind::timer: return nullptr;
    case WidgetKind::photo: return nullptr;
    case WidgetKind::label: return new LabelWidget(model, parent);
    case WidgetKind::zone: return nullptr;
    case WidgetKind::calculator: return new CalculatorWidget(model, parent);
    case WidgetKind::stopwatch: return nullptr;
    case WidgetKind::countdown: return nullptr;
    case WidgetKind::progress: return nullptr;
    case WidgetKind::quote: return nullptr;
    case WidgetKind::battery: return nullptr;
    case WidgetKind::reminders: return nullptr;
    case WidgetKind::crypto: return nullptr;
    case WidgetKind::noise: return new NoiseWidget(model, parent);
    case WidgetKind::network: return nullptr;
    case WidgetKind::gpu: return nullptr;
    // clang-format on
    }
    return nullptr;
}
