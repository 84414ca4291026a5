#pragma once

#include "AccessibleNode.h"
#include "DescriptionPublisher.h"

#include <QPointer>

class QWidget;

/// A content view that tells assistive technologies what it draws. The view implements
/// `describe`; it is asked only while an assistive technology listens, at most once per
/// repaint, and the tree and the change events are made from it (see DescriptionPublisher and
/// ContentAccessible). Inherit it after QWidget and pass `this`, and the widget it paints on
/// when that is another one (a scroll area's viewport).
class DescribedView {
public:
    explicit DescribedView(QWidget* self, QWidget* painted = nullptr);
    virtual ~DescribedView();
    DescribedView(const DescribedView&) = delete;
    DescribedView& operator=(const DescribedView&) = delete;

    /// What the view draws now, in its own words and formats.
    virtual AccessibleNode describe() const = 0;

    /// Null once the view is being destroyed.
    DescriptionPublisher* publisher() const { return m_publisher; }

private:
    QPointer<DescriptionPublisher> m_publisher; // child of the view
};
