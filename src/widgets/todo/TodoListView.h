#pragma once

#include "DescribedView.h"
#include "TodoItems.h"

#include <QWidget>

#include <functional>

/// The to-do list's rows: one per task, in list order, scrolled with the wheel and no scroll
/// bar. A row is the check symbol (the accent's filled check for a done task, a secondary
/// circle for an open one), which flips the task, and the task's text on one line, struck
/// through in the secondary colour when done. A row's context menu offers "Delete". Only the
/// rows in view are drawn, so a list of thousands costs no more than a short one.
class TodoListView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit TodoListView(QWidget* parent = nullptr);

    void setItems(const QList<TodoItem>& items);
    const QList<TodoItem>& items() const { return m_items; }

    /// Row geometry: a 15-pixel symbol, 8 pixels, the text; rows 5 pixels apart.
    static constexpr double symbolSize = 15;
    static constexpr double symbolGap = 8;
    static constexpr double rowGap = 5;
    double rowHeight() const;
    double pitch() const { return rowHeight() + rowGap; }

    double scrollOffset() const { return m_offset; }
    double maxOffset() const;
    void setScrollOffset(double offset);
    void scrollToEnd() { setScrollOffset(maxOffset()); }
    /// The row at a point of this view, or -1.
    qsizetype rowAt(QPointF point) const;
    /// Where row `index`'s check symbol is, in this view's coordinates.
    QRectF symbolRect(qsizetype index) const;

    /// The task the keyboard is on (marked in the accent colour), or -1.
    qsizetype current() const { return m_current; }
    /// Puts the keyboard on a task (clamped to the list; -1 for none) and scrolls it into view.
    void setCurrent(qsizetype index);

    /// The tasks as check boxes, the current one selected.
    AccessibleNode describe() const override;

Q_SIGNALS:
    void toggleRequested(qsizetype index);
    void deleteRequested(qsizetype index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont textFont() const;

    QList<TodoItem> m_items;
    double m_offset = 0;
    qsizetype m_current = -1;
};
