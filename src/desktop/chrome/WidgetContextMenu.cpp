/*
 * Builds a widget's menu once, in the constructor, from the state of the model and store at that
 * moment. Toggles write straight into the model, while the arrange, configure and quit entries
 * look up a hook in ChromeHooks when clicked. Duplicating, hiding, removing and quitting are
 * queued on the event loop and capture no menu pointer, so they still run after the menu is gone.
 */
#include "WidgetContextMenu.h"

#include "AppStore.h"
#include "ChromeHooks.h"
#include "symbols/SymbolFont.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
double layerOf(const WidgetModel& model)
{
    const double layer = model.number(QStringLiteral("layer"), 0);
    // A NaN or infinite layer counts as 0; otherwise one bad value would spread through the max
    // and min below into the layer written back.
    return std::isfinite(layer) ? layer : 0;
}
} // namespace

double WidgetContextMenu::frontLayer(const QList<WidgetModelPtr>& widgets)
{
    // Starting from minus infinity lets layers that are all negative count: -5 and -3 give -3 + 1
    // = -2, where a start of 0 would give 1. With no widgets the result is 1.
    double top = widgets.isEmpty() ? 0 : -std::numeric_limits<double>::infinity();
    for (const WidgetModelPtr& w : widgets)
        top = std::max(top, layerOf(*w));
    return top + 1;
}

double WidgetContextMenu::backLayer(const QList<WidgetModelPtr>& widgets)
{
    // The mirror of frontLayer: layers 2 and 5 give 2 - 1 = 1, and an empty list gives -1.
    double bottom = widgets.isEmpty() ? 0 : std::numeric_limits<double>::infinity();
    for (const WidgetModelPtr& w : widgets)
        bottom = std::min(bottom, layerOf(*w));
    return bottom - 1;
}

WidgetContextMenu::WidgetContextMenu(const WidgetModelPtr& model, AppStore& store, QWidget* parent)
    : QMenu(parent), m_model(model), m_store(store)
{
    const QColor iconColour = palette().color(QPalette::WindowText);
    auto icon = [&](const char* symbol) {
        return SymbolFont::icon(QString::fromLatin1(symbol), iconColour, 16);
    };
    // Copied into the actions below, so the queued ones need neither this menu nor its model
    // pointer.
    const QUuid id = model->id();

    addAction(icon("slider.horizontal.3"), tr("Configure ") + model->title() + QStringLiteral("…"),
              this, [id] {
                  if (const auto& open = ChromeHooks::current().openStudio)
                      open(QStringLiteral("desktop"), id);
              });
    const bool editing = store.edit().isEditing();
    // The icon and text are fixed when the menu is built, but the click flips whatever the edit
    // state is by then.
    addAction(icon(editing ? "checkmark" : "rectangle.and.pencil.and.ellipsis"),
              editing ? tr("Done Editing Layout") : tr("Edit Layout"), this,
              [&store] { store.edit().setEditing(!store.edit().isEditing()); });
    addSeparator();
    addToggle(this, tr("Float Above Windows"), QStringLiteral("floating"));
    addToggle(this, tr("Lock Position"), QStringLiteral("locked"));

    m_arrange = addMenu(tr("Arrange"));
    // QMenu does not show the tooltips of its actions by default; the explanation on "Hide in
    // Screen Sharing" depends on this.
    m_arrange->setToolTipsVisible(true);
    m_arrange->addAction(tr("Bring to Front"), this, [this] {
        // The hook takes over completely when set; the layer is written here just when there is
        // none.
        if (const auto& hook = ChromeHooks::current().bringToFront)
            hook(*m_model);
        else
            m_model->setNumber(QStringLiteral("layer"), frontLayer(m_store.widgets()));
    });
    m_arrange->addAction(tr("Send to Back"), this, [this] {
        if (const auto& hook = ChromeHooks::current().sendToBack)
            hook(*m_model);
        else
            m_model->setNumber(QStringLiteral("layer"), backLayer(m_store.widgets()));
    });
    m_arrange->addSeparator();
    addToggle(m_arrange, tr("Show on All Displays"), QStringLiteral("allDisplays"));
    addToggle(m_arrange, tr("Click Through"), QStringLiteral("clickThrough"));
    QAction* hidden = addToggle(m_arrange, tr("Hide in Screen Sharing"), QStringLiteral("private"));
    hidden->setToolTip(tr("Kept with the widget; the X11 window system cannot leave a window "
                          "out of screenshots, so it has no effect here."));

    addAction(icon("plus.square.on.square"), tr("Duplicate"), this, [&store, id] {
        // The store is the timer's context, so the call is dropped if the store is destroyed
        // first.
        QTimer::singleShot(0, &store, [&store, id] { store.duplicateWidget(id); });
    });
    addAction(icon("eye.slash"), tr("Hide"), this, [&store, id] {
        QTimer::singleShot(0, &store, [&store, id] {
            // Looked up again by id, because the widget may have been removed between the click
            // and this turn.
            if (const WidgetModelPtr m = store.model(id))
                m->setHidden(true);
        });
    });
    addSeparator();
    addAction(icon("trash"), tr("Remove Widget"), this, [&store, id] {
        QTimer::singleShot(0, &store, [&store, id] { store.removeWidget(id); });
    });
    addSeparator();
    addAction(icon("power"), tr("Quit Tessaly"), this, [] {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (const auto& quit = ChromeHooks::current().quit)
                quit();
            else
                QCoreApplication::quit();
        });
    });
}

QAction* WidgetContextMenu::addToggle(QMenu* menu, const QString& text, const QString& key)
{
    QAction* toggle = menu->addAction(text);
    toggle->setCheckable(true);
    // Set before the connection is made, so that showing the stored value does not write it back
    // into the model.
    toggle->setChecked(m_model->boolean(key, false));
    connect(toggle, &QAction::toggled, this, [this, key](bool on) { m_model->setBool(key, on); });
    return toggle;
}

QAction* WidgetContextMenu::action(const QString& text) const
{
    // The menu itself is searched before "Arrange", and the first match wins. Texts are compared
    // as translated, and the "Arrange" entry is itself among the menu's actions.
    for (const QMenu* menu : {static_cast<const QMenu*>(this), static_cast<const QMenu*>(m_arrange)}) {
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
    }
    return nullptr;
}
