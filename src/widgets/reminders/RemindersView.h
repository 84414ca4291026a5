#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class PillButton;
class QLineEdit;
class RemindersService;
class WidgetTitle;

/// The reminders widget: the open tasks of the user's calendar files with a circle that
/// completes each, and a field that adds a new one; without access, a button that asks for
/// the task folder.
class RemindersView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    RemindersView(WidgetModelPtr model, RemindersService& service, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    PillButton* allowButton() const { return m_allow; }
    /// The circle of the row at `index` in the list, in this view's coordinates.
    QRectF circleRect(int index) const;
    std::optional<int> circleAt(QPointF point) const;
    /// How the access button finds the folder; by default a folder chooser.
    void setFolderChooser(std::function<QString()> chooser) { m_chooseFolder = std::move(chooser); }

    /// With access, the open tasks as a list of check boxes named by their titles, with their
    /// due dates; ticking one completes it. The title, the access button and the field are
    /// widgets of their own.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh();
    void submit();
    double listTop() const;
    double listBottom() const;
    double rowTop(int index) const;
    double rowHeight(int index) const;

    WidgetModelPtr m_model;
    RemindersService& m_service;
    WidgetTitle* m_title = nullptr; // children
    QLineEdit* m_field = nullptr;
    PillButton* m_allow = nullptr;
    std::function<QString()> m_chooseFolder;
    QHash<QString, QColor> m_colours; // by calendar folder, read again when the list changes
    bool m_started = false;
    double m_scroll = 0;
};
