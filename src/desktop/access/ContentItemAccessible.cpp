/*
 * Presents one node of the description tree as an accessible object without keeping any of its
 * data. Each query looks the node up again through the owner by m_path, so a missing node has to
 * be handled in every method. Parents and children are found by shortening or extending the path
 * and asking the owner's item(), which keeps one interface per path.
 */
#include "ContentItemAccessible.h"

#include "ContentAccessible.h"

#include <QWidget>

ContentItemAccessible::ContentItemAccessible(ContentAccessible* owner, QList<int> path)
    : m_owner(owner), m_path(std::move(path))
{
}

bool ContentItemAccessible::isValid() const { return m_owner->node(m_path) != nullptr; }

QWindow* ContentItemAccessible::window() const { return m_owner->window(); }

QAccessibleInterface* ContentItemAccessible::parent() const
{
    // Path {2, 0} gives {2}, and {2} gives the empty path, for which item() returns the view's own
    // interface. The path must not be empty, and item() makes parts only for non-empty ones.
    return m_owner->item(m_path.first(m_path.size() - 1));
}

QAccessibleInterface* ContentItemAccessible::child(int index) const
{
    return m_owner->item(QList<int>(m_path) << index);
}

int ContentItemAccessible::childCount() const
{
    const AccessibleNode* n = m_owner->node(m_path);
    return n ? int(n->children.size()) : 0;
}

int ContentItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Compares paths, not pointers: for m_path {1}, a child at {1, 3} has index 3. A null child
    // fails the cast and gives -1.
    if (const auto* item = dynamic_cast<const ContentItemAccessible*>(child))
        if (item->m_owner == m_owner && item->m_path.size() == m_path.size() + 1
            && item->m_path.first(m_path.size()) == m_path && item->isValid())
            return item->m_path.last();
    return -1;
}

QAccessibleInterface* ContentItemAccessible::childAt(int x, int y) const
{
    // The first child in order that contains the screen point wins, even where rectangles overlap.
    if (const AccessibleNode* n = m_owner->node(m_path))
        for (int i = 0; i < n->children.size(); ++i)
            if (m_owner->toScreen(n->children.at(i).rect).contains(x, y))
                return child(i);
    return nullptr;
}

QString ContentItemAccessible::text(QAccessible::Text t) const
{
    const AccessibleNode* n = m_owner->node(m_path);
    if (!n)
        return {};
    switch (t) {
    case QAccessible::Name:
        return n->name;
    case QAccessible::Value:
        return n->value;
    case QAccessible::Description:
        return n->spokenDescription();
    default:
        return {};
    }
}

QRect ContentItemAccessible::rect() const
{
    const AccessibleNode* n = m_owner->node(m_path);
    return n ? m_owner->toScreen(n->rect) : QRect();
}

QAccessible::Role ContentItemAccessible::role() const
{
    const AccessibleNode* n = m_owner->node(m_path);
    return n ? n->role : QAccessible::NoRole;
}

QAccessible::State ContentItemAccessible::state() const
{
    QAccessible::State s;
    const AccessibleNode* n = m_owner->node(m_path);
    if (!n) {
        // The path may have vanished while a client still holds this interface.
        s.invalid = true;
        return s;
    }
    s.checkable = n->checkable;
    s.checked = n->checked;
    s.selectable = n->selectable;
    s.selected = n->selected;
    s.focused = n->focused;
    s.focusable = n->selectable;
    // A part without a press action counts as read-only.
    s.readOnly = !n->press;
    const QWidget* view = m_owner->view();
    s.invisible = !view || !view->isVisible();
    return s;
}

void* ContentItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the action base before it becomes void*. With two base
    // classes, a plain `this` could be the wrong address.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ContentItemAccessible::actionNames() const
{
    const AccessibleNode* n = m_owner->node(m_path);
    if (!n || !n->press)
        return {};
    return {n->checkable ? toggleAction() : pressAction()};
}

void ContentItemAccessible::doAction(const QString& action)
{
    const AccessibleNode* n = m_owner->node(m_path);
    // Either action name is accepted, whichever one actionNames() offered.
    if (n && n->press && (action == pressAction() || action == toggleAction())) {
        const auto press = n->press; // the description may be rebuilt by the press
        press();
    }
}
