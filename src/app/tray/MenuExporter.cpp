/*
 * Answers a tray host's D-Bus calls from a QMenu. The calls arrive at the public slots, which look
 * items up through action(), and that fetches the menu through menu() the first time. Ids are
 * plain positions in the menu's action list, so they hold only as long as its order does. A
 * changed action raises the revision and emits LayoutUpdated, and the host compares revisions to
 * know when its copy is stale.
 */
#include "MenuExporter.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {
/// Menu texts mark their mnemonic with '&'; the bus's labels with '_'.
QString busLabel(QString text)
{
    // Doubled before the loop, so the single underscores added there remain mnemonic marks.
    // "Save_As && &Quit" becomes "Save__As & _Quit".
    text.replace(QLatin1Char('_'), QStringLiteral("__"));
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // An ampersand at the very end marks nothing and is copied as it is.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            out += text[i + 1] == QLatin1Char('&') ? QStringLiteral("&") : QStringLiteral("_");
            if (text[i + 1] == QLatin1Char('&'))
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}
} // namespace

MenuExporter::MenuExporter(QDBusConnection bus, std::function<QMenu&()> menuSource,
                           std::function<void()> aboutToShow, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_menuSource(std::move(menuSource)),
      m_aboutToShow(std::move(aboutToShow))
{
    // The types have to be known to QtDBus before the object using them in its slots is exported.
    registerDBusMenuTypes();
    m_exported =
        m_bus.registerObject(QString::fromLatin1(path), this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                 QDBusConnection::ExportAllProperties);
}

MenuExporter::~MenuExporter()
{
    // If registering failed, the path may belong to another object, which must not be removed.
    if (m_exported)
        m_bus.unregisterObject(QString::fromLatin1(path));
}

void MenuExporter::changed()
{
    // Raised before the signal, so the host is told the new number. The 0 names the root: the
    // whole layout is to be read again.
    ++m_revision;
    Q_EMIT LayoutUpdated(m_revision, 0);
}

QMenu* MenuExporter::menu()
{
    if (m_menuSource) {
        // Emptying the source before calling it ensures it is asked only once, even if the call
        // leads back here. From then on m_menu answers, and turns null if the menu is deleted.
        QMenu& menu = std::exchange(m_menuSource, nullptr)();
        m_menu = &menu;
        for (QAction* a : menu.actions())
            connect(a, &QAction::changed, this, &MenuExporter::changed);
    }
    return m_menu;
}

// Null for the root, for negative ids and for ids past the end: in a menu of three, id 3 is the
// action at index 2 and id 4 is null.
QAction* MenuExporter::action(int id)
{
    if (!menu() || id < 1)
        return nullptr;
    const QList<QAction*> actions = m_menu->actions();
    return id <= actions.size() ? actions.at(id - 1) : nullptr;
}

QVariantMap MenuExporter::properties(int id)
{
    QVariantMap p;
    if (id == 0) {
        p.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return p;
    }
    const QAction* a = action(id);
    if (!a)
        return p;
    if (a->isSeparator()) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return p;
    }
    p.insert(QStringLiteral("label"), busLabel(a->text()));
    // Only departures from the protocol's defaults are sent; an item without these entries counts
    // as enabled and visible.
    if (!a->isEnabled())
        p.insert(QStringLiteral("enabled"), false);
    if (!a->isVisible())
        p.insert(QStringLiteral("visible"), false);
    return p;
}

DBusMenuLayout MenuExporter::layout()
{
    DBusMenuLayout root;
    root.properties = properties(0);
    const int count = menu() ? int(m_menu->actions().size()) : 0;
    // Hidden actions are listed too, so that ids keep matching positions.
    for (int id = 1; id <= count; ++id)
        root.children.append({id, properties(id), {}});
    return root;
}

// The requested property names are ignored and all properties sent. Any depth but 0 gives the same
// result, as there is just one level below the root.
uint MenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList&,
                             DBusMenuLayout& out)
{
    if (parentId == 0) {
        out = layout();
        if (recursionDepth == 0)
            out.children.clear();
    } else {
        out = {parentId, properties(parentId), {}}; // items have no submenus
    }
    return m_revision;
}

DBusMenuItemPropertiesList MenuExporter::GetGroupProperties(const QList<int>& ids,
                                                            const QStringList&)
{
    DBusMenuItemPropertiesList out;
    for (int id : ids) {
        if (id == 0 || action(id))
            out.append({id, properties(id)});
    }
    return out;
}

QDBusVariant MenuExporter::GetProperty(int id, const QString& name)
{
    return QDBusVariant(properties(id).value(name));
}

void MenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (eventId != QLatin1String("clicked"))
        return;
    // Checked again here because the host may act on an outdated layout.
    if (QAction* a = action(id); a && a->isEnabled() && !a->isSeparator())
        // After the call returns: the action may open windows or quit.
        QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
}

// Handles the valid events even when others fail, and returns the unknown ids. The root is a valid
// target, though Event() finds no action to trigger for it.
QList<int> MenuExporter::EventGroup(const DBusMenuEventList& events)
{
    QList<int> errors;
    for (const DBusMenuEvent& e : events) {
        if (e.id != 0 && !action(e.id))
            errors.append(e.id);
        else
            Event(e.id, e.eventId, e.data, e.timestamp);
    }
    return errors;
}

bool MenuExporter::AboutToShow(int id)
{
    if (id != 0)
        return false;
    const uint before = m_revision;
    // Fetched before the hook runs, so its actions are already connected: if the hook changes one,
    // changed() raises the revision and the host is told to reload.
    menu();
    if (m_aboutToShow)
        m_aboutToShow();
    return m_revision != before;
}

QList<int> MenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updates;
    for (int id : ids) {
        if (id != 0 && !action(id))
            idErrors.append(id);
        else if (AboutToShow(id))
            updates.append(id);
    }
    return updates;
}
