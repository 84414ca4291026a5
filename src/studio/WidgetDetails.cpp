/*
 * Builds the inspector for one widget around a single model, which all three forms below the
 * header share. The header shows the kind's tile, the title and a button that asks the `reveal`
 * hook to show the widget. Stacking goes through the window manager's hooks when they are set,
 * otherwise into the model's "layer" number. Duplicating and removing go to the store by id, and
 * only after the click has been fully handled.
 */
#include "WidgetDetails.h"

#include "AppStore.h"
#include "Catalogue.h"
#include "Colour.h"
#include "LookForm.h"
#include "PlacementForm.h"
#include "ShortcutTexts.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "SymbolTile.h"
#include "WidgetConfigForm.h"
#include "chrome/WidgetContextMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The parameter is moved from in the initialiser list, so the body has to use `m_model`; `model`
// is no longer usable there.
WidgetDetails::WidgetDetails(Studio& studio, WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(s("inspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // Taken by value for the button handlers, which then need no model when they run.
    const QUuid id = m_model->id();
    const WidgetKind kind = m_model->kind();

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The colour comes from the kind's name, not from the widget's title, so all widgets of one
    // kind have the same tile.
    header->addWidget(new SymbolTile(Catalogue::kindSymbol(kind),
                                     nameColourHex(widgetKindName(kind)), 44,
                                     Catalogue::kindTitle(kind)));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* title = new QLabel(m_model->title());
    title->setObjectName(s("displayTitle"));
    StudioStyle::heading(title, 17);
    auto* kindTitle = new QLabel(Catalogue::kindTitle(kind));
    StudioStyle::secondary(kindTitle);
    names->addWidget(title);
    names->addWidget(kindTitle);
    header->addLayout(names, 1);
    auto* locate = new QPushButton(tr("Locate"));
    locate->setObjectName(s("locate"));
    // The hook is looked up at each click, so one set after the inspector was built still works;
    // with none the click does nothing.
    connect(locate, &QPushButton::clicked, this, [&studio, id] {
        if (studio.hooks().reveal)
            studio.hooks().reveal(id);
    });
    header->addWidget(locate, 0, Qt::AlignVCenter);
    column->addLayout(header);
    // The title can change while the inspector is open, so it is read again on every configuration
    // change. The label is the context, so the connection ends with it.
    connect(m_model.get(), &WidgetModel::configChanged, title,
            [this, title] { title->setText(m_model->title()); });

    column->addWidget(new WidgetConfigForm(m_model));
    column->addWidget(new LookForm(m_model, studio.store().theme()));
    // The two callbacks bring the widget to the front and send it to the back. Each holds its own
    // copy of the model pointer and so does not depend on this inspector's member. The last
    // argument is the keys listed for "edit", taken once from the hook's listing or the standard
    // one.
    column->addWidget(new PlacementForm(
        m_model,
        [&studio, model = m_model] {
            // Without a window manager the stacking rule goes straight into the model.
            if (studio.hooks().bringToFront)
                studio.hooks().bringToFront(model->id());
            else
                model->setNumber(s("layer"),
                                 WidgetContextMenu::frontLayer(studio.store().widgets()));
        },
        [&studio, model = m_model] {
            // Mirrors the callback above: the hook when there is one, else a layer worked out from
            // all widgets in the store.
            if (studio.hooks().sendToBack)
                studio.hooks().sendToBack(model->id());
            else
                model->setNumber(s("layer"),
                                 WidgetContextMenu::backLayer(studio.store().widgets()));
        },
        (studio.hooks().shortcuts ? studio.hooks().shortcuts() : ShortcutTexts::standardListing())
            .keysFor(s("edit"))));

    auto* actions = new QHBoxLayout;
    auto* duplicate = new QPushButton(tr("Duplicate"));
    duplicate->setObjectName(s("duplicate"));
    auto* remove = new QPushButton(tr("Remove Widget"));
    remove->setObjectName(s("remove"));
    StudioStyle::danger(remove);
    actions->addWidget(duplicate);
    actions->addStretch(1);
    actions->addWidget(remove);
    column->addLayout(actions);
    // The store may drop the model while the click is reported; the queued call waits for it.
    connect(
        duplicate, &QPushButton::clicked, this,
        [&studio, id] { studio.store().duplicateWidget(id); }, Qt::QueuedConnection);
    // Queued for the same reason as duplicating. As `this` is the context, a call still waiting
    // when the inspector is destroyed is dropped.
    connect(
        remove, &QPushButton::clicked, this, [&studio, id] { studio.store().removeWidget(id); },
        Qt::QueuedConnection);
}
