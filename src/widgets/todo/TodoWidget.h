#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "TodoItems.h"
#include "WidgetModel.h"

#include <QWidget>

class QLineEdit;
class TodoListView;
class WidgetTitle;

/// The to-do list: a header with the title, the count of open tasks and, while a task is done,
/// "Clear done"; the tasks; and an add field at the bottom where Return appends a task. Every
/// edit writes the whole "items" list back; the view keeps no copy beyond what it draws and
/// re-reads the list on every change of the model. A click anywhere on it asks for the
/// keyboard, which goes to the add field. From the keyboard, Up and Down move along the tasks,
/// Space ticks the task the keyboard is on, Delete removes it and Escape leaves the tasks.
class TodoWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit TodoWidget(WidgetModelPtr model, QWidget* parent = nullptr);
    ~TodoWidget() override;

    TodoListView* list() const { return m_list; }
    QLineEdit* addField() const { return m_field; }
    WidgetTitle* titleRow() const { return m_title; }
    /// What the header shows right of the title: "3 left".
    QString countText() const;
    bool showsClearDone() const;
    /// Where "Clear done" is drawn (empty while it is not shown).
    QRectF clearDoneRect() const;

    static constexpr double addRowRadius = 8;

    /// A key for the tasks; true when used.
    bool typeKey(const QKeyEvent* event);
    /// The title, the count of open tasks and "Clear done" as a button.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reload();
    void submit();
    void write(const QStringList& elements);
    void layoutChildren();
    QFont countFont() const;
    QRectF addRowRect() const;
    double headerHeight() const;

    WidgetModelPtr m_model; // shared with the store
    QList<TodoItem> m_items;
    WidgetTitle* m_title; // children
    TodoListView* m_list;
    QLineEdit* m_field;
};
