#include "WidgetContentFactory.h"

#include "RemindersService.h"
#include "WidgetServices.h"
#include "crypto/CryptoView.h"
#include "reminders/RemindersView.h"
#include "script/ScriptView.h"
#include "shortcuts/ShortcutsView.h"
#include "web/WebEngineLoader.h"
#include "web/WebView.h"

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
        return nullptr;
    case WidgetKind::web:
        return new WebView(model, WidgetServices::current().store, WebEngineLoader::shared(),
                           parent);
    case WidgetKind::script:
        return new ScriptView(model, {}, parent);
    case WidgetKind::shortcuts:
        return new ShortcutsView(model, {}, parent);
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
        return nullptr;
    case WidgetKind::reminders:
        return new RemindersView(model, RemindersService::shared(), parent);
    case WidgetKind::crypto:
        return new CryptoView(model, WidgetServices::current().net, parent);
    case WidgetKind::noise:
    case WidgetKind::network:
    case WidgetKind::gpu:
        return nullptr;
    }
    return nullptr;
}
