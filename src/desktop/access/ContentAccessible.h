#pragma once

#include "AccessibleNode.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class DescriptionPublisher;

/// The accessible side of a described content view: the view's own description (role, name,
/// value) with the described parts as children, followed by the view's real child widgets.
/// Parts get their interfaces only when asked for; they live as long as the view's interface.
class ContentAccessible final : public QAccessibleWidget {
public:
    ContentAccessible(QWidget* view, DescriptionPublisher* publisher);
    ~ContentAccessible() override;

    /// Makes described views answer with this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    /// The interface of the part at `path` (this one for the empty path), or nullptr.
    QAccessibleInterface* item(const QList<int>& path) const;
    /// The part at `path` as described now, or nullptr once the view is gone.
    const AccessibleNode* node(const QList<int>& path) const;
    /// A rectangle of the view in screen coordinates.
    QRect toScreen(const QRectF& rect) const;
    QWidget* view() const { return widget(); }

private:
    QPointer<DescriptionPublisher> m_publisher; // child of the view
    mutable QHash<QList<int>, QAccessible::Id> m_items;
};
