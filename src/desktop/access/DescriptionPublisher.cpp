/*
 * Turns repaints and activation changes of a view into accessibility events. The event filter
 * marks the cached description stale, publish() compares a fresh one with m_published, and send()
 * turns the differences into Qt events. Queries from ContentAccessible share the same cache
 * through current(), so a description is built once for both uses. Changes that come too soon
 * after the last send wait for m_pending, which calls publish() again.
 */
#include "DescriptionPublisher.h"

#include "ContentAccessible.h"
#include "DescribedView.h"

#include <QEvent>
#include <QWidget>

DescriptionPublisher::DescriptionPublisher(QWidget* view, QWidget* painted,
                                           DescribedView& described)
    : QObject(view), m_view(view), m_painted(painted), m_described(described)
{
    // One shot is enough, since publish() starts the timer again whenever a change still has to
    // wait.
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &DescriptionPublisher::publish);
    // The painted widget reports repaints and the view reports activation. When they are the same
    // widget, one filter serves both.
    painted->installEventFilter(this);
    if (view != painted)
        view->installEventFilter(this);
}

const AccessibleNode& DescriptionPublisher::current()
{
    if (m_stale) {
        m_cache = m_described.describe();
        m_stale = false;
    }
    return m_cache;
}

void DescriptionPublisher::refresh()
{
    // With no listener, publish() returns before calling current(), so a repaint then costs only
    // this flag.
    m_stale = true;
    publish();
}

bool DescriptionPublisher::eventFilter(QObject* watched, QEvent* event)
{
    // What is about to be drawn is what the view holds now.
    if (watched == m_painted && event->type() == QEvent::Paint)
        refresh();
    // Where the keyboard is may follow the window's activation, which repaints nothing.
    else if (watched == m_view && event->type() == QEvent::ActivationChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

void DescriptionPublisher::publish()
{
    if (!QAccessible::isActive()) {
        // Nobody listens: nothing is built, and a listener that comes later starts afresh.
        m_published.reset();
        m_pending.stop();
        return;
    }
    const AccessibleNode& node = current();
    // The first description is only the baseline for later comparisons, so no event goes out for
    // it.
    if (!m_published) {
        m_published = node;
        return;
    }
    // Compared with what was last sent, not with the last repaint: changes during a wait are
    // merged, and a value that has gone back to the published one gives no event.
    const QList<AccessibleChange> changes = accessibleChanges(*m_published, node);
    if (changes.isEmpty())
        return;
    // If the last send was 300 ms ago, the timer is set to 700 ms. A running timer is not
    // restarted, so steady repaints can't keep pushing the send back. m_published stays untouched,
    // so the difference is found again later. Before the first send m_lastSent is invalid and
    // nothing waits.
    if (m_lastSent.isValid() && m_lastSent.elapsed() < leastInterval) {
        if (!m_pending.isActive())
            m_pending.start(int(leastInterval - m_lastSent.elapsed()));
        return;
    }
    // The old description is kept because send() needs it to see which states changed.
    const AccessibleNode before = *std::exchange(m_published, node);
    m_lastSent.start();
    send(before, node, changes);
}

void DescriptionPublisher::send(const AccessibleNode& before, const AccessibleNode& node,
                                const QList<AccessibleChange>& changes)
{
    // Gives null when the view's interface is of another kind, and then there is nothing to send
    // events for.
    auto* content = dynamic_cast<ContentAccessible*>(QAccessible::queryAccessibleInterface(m_view));
    if (!content)
        return;
    QList<QList<int>> selectionParents;
    QAccessibleInterface* focus = nullptr;
    for (const AccessibleChange& change : changes) {
        QAccessibleInterface* iface = content->item(change.path);
        const AccessibleNode* at = accessibleNodeAt(node, change.path);
        if (!iface || !at)
            continue;
        switch (change.kind) {
        case AccessibleChange::Kind::name: {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            break;
        }
        case AccessibleChange::Kind::value: {
            QAccessibleValueChangeEvent event(iface, at->value);
            QAccessible::updateAccessibility(&event);
            if (at->description.isEmpty()) { // the value is what is said as the description
                QAccessibleEvent said(iface, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&said);
            }
            break;
        }
        case AccessibleChange::Kind::state: {
            // Each state as the bridge announces it: a tick as a state change, a selection as
            // one added or removed (and a change within its list), the keyboard's item as the
            // focus, which is what a screen reader speaks.
            const AccessibleNode* was = accessibleNodeAt(before, change.path);
            if (!was)
                break;
            if (was->checked != at->checked || was->checkable != at->checkable) {
                QAccessible::State states;
                // Marks which state changed, not its new value, which a listener reads from
                // state().
                states.checked = true;
                QAccessibleStateChangeEvent event(iface, states);
                QAccessible::updateAccessibility(&event);
            }
            if (was->selected != at->selected) {
                QAccessibleEvent event(iface, at->selected ? QAccessible::SelectionAdd
                                                           : QAccessible::SelectionRemove);
                QAccessible::updateAccessibility(&event);
                // Moving the selection from {0, 1} to {0, 2} sends one remove and one add, but {0}
                // is noted only once.
                if (!selectionParents.contains(change.path.first(change.path.size() - 1)))
                    selectionParents.append(change.path.first(change.path.size() - 1));
            }
            // Only gaining the focus is noted. The event is sent after the loop, once the other
            // changes are out, and at most once.
            if (at->focused && !was->focused)
                focus = iface;
            break;
        }
        case AccessibleChange::Kind::structure: {
            QAccessibleEvent event(iface, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
            break;
        }
        }
    }
    for (const QList<int>& path : std::as_const(selectionParents)) {
        if (QAccessibleInterface* list = content->item(path)) {
            QAccessibleEvent event(list, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (focus) {
        QAccessibleEvent event(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
