/*
 * Answers accessibility queries for a widget that has a DescriptionPublisher as a direct child,
 * reading the publisher's description again on every call. Where the description has no answer,
 * the calls fall back to QAccessibleWidget. Child indices run over the described parts first and
 * the real child widgets after them, and childCount, child and indexOfChild must agree on that
 * order. Part interfaces are made by item() on first request and kept in m_items under their path.
 */
#include "ContentAccessible.h"

#include "ContentItemAccessible.h"
#include "DescribedView.h"
#include "DescriptionPublisher.h"

#include <QWidget>

namespace {
QAccessibleInterface* describedFactory(const QString&, QObject* object)
{
    // Asked for every object of the program, the web engine's among them, which are built
    // without run-time type information: a dynamic_cast on those crashes. A described view is
    // known by its publisher child instead.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* publisher =
        object->findChild<DescriptionPublisher*>(QString(), Qt::FindDirectChildrenOnly);
    if (!publisher)
        return nullptr;
    // The isWidgetType check above is what makes this static_cast valid.
    return new ContentAccessible(static_cast<QWidget*>(object), publisher);
}
} // namespace

ContentAccessible::ContentAccessible(QWidget* view, DescriptionPublisher* publisher)
    : QAccessibleWidget(view), m_publisher(publisher)
{
}

ContentAccessible::~ContentAccessible()
{
    // The parts are registered with Qt under an id, so they are deleted through that id, which
    // also clears Qt's own record of them.
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

void ContentAccessible::install()
{
    static bool installed = false;
    // std::exchange returns the old value, so the factory is registered on the first call only.
    if (!std::exchange(installed, true))
        QAccessible::installFactory(describedFactory);
}

const AccessibleNode* ContentAccessible::node(const QList<int>& path) const
{
    if (!m_publisher)
        return nullptr;
    // current() may rebuild the tree, which invalidates node pointers obtained earlier. Use the
    // result at once and don't store it.
    return accessibleNodeAt(m_publisher->current(), path);
}

QAccessibleInterface* ContentAccessible::item(const QList<int>& path) const
{
    if (path.isEmpty())
        return const_cast<ContentAccessible*>(this);
    // Checked before the cache, so a path that has vanished gives nullptr even if its interface
    // was made earlier.
    if (!node(path))
        return nullptr;
    if (const auto found = m_items.constFind(path); found != m_items.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* made = new ContentItemAccessible(const_cast<ContentAccessible*>(this), path);
    m_items.insert(path, QAccessible::registerAccessibleInterface(made));
    return made;
}

QRect ContentAccessible::toScreen(const QRectF& rect) const
{
    const QWidget* w = widget();
    if (!w || rect.isEmpty())
        return {};
    // Rounds outwards to whole pixels: x from 1.2 to 3.5 becomes 1 to 4, width 3. An empty
    // rectangle has already returned a null one, which contains no point, so childAt skips parts
    // without a place.
    const QRect local = rect.toAlignedRect();
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

QString ContentAccessible::text(QAccessible::Text t) const
{
    if (const AccessibleNode* n = node({})) {
        if (t == QAccessible::Name && !n->name.isEmpty())
            return n->name;
        if (t == QAccessible::Value)
            return n->value;
        if (t == QAccessible::Description && !n->spokenDescription().isEmpty())
            return n->spokenDescription();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::Role ContentAccessible::role() const
{
    const AccessibleNode* n = node({});
    return n ? n->role : QAccessibleWidget::role();
}

QAccessible::State ContentAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (const AccessibleNode* n = node({})) {
        s.checkable = n->checkable;
        s.checked = n->checked;
    }
    return s;
}

int ContentAccessible::childCount() const
{
    const AccessibleNode* n = node({});
    return int(n ? n->children.size() : 0) + QAccessibleWidget::childCount();
}

QAccessibleInterface* ContentAccessible::child(int index) const
{
    const AccessibleNode* n = node({});
    const int described = n ? int(n->children.size()) : 0;
    if (index < 0)
        return nullptr;
    if (index < described)
        return item({index});
    // With 3 described parts and 2 child widgets, index 4 is widget child 1.
    return QAccessibleWidget::child(index - described);
}

int ContentAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // Only paths of length one are direct children. A part whose path no longer exists answers -1.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
        if (it.key().size() == 1 && QAccessible::accessibleInterface(it.value()) == child)
            return node(it.key()) ? it.key().first() : -1;
    const AccessibleNode* n = node({});
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + int(n ? n->children.size() : 0);
}

QAccessibleInterface* ContentAccessible::childAt(int x, int y) const
{
    if (const AccessibleNode* n = node({}))
        for (int i = 0; i < n->children.size(); ++i)
            if (toScreen(n->children.at(i).rect).contains(x, y))
                return item({i});
    return QAccessibleWidget::childAt(x, y);
}

QStringList ContentAccessible::actionNames() const
{
    const AccessibleNode* n = node({});
    if (n && n->press)
        return {pressAction()};
    return QAccessibleWidget::actionNames();
}

void ContentAccessible::doAction(const QString& action)
{
    const AccessibleNode* n = node({});
    if (n && n->press && action == pressAction()) {
        // Copied because the press may rebuild the description and destroy the node that holds it.
        const auto press = n->press;
        press();
        return;
    }
    QAccessibleWidget::doAction(action);
}
