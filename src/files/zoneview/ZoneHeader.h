#pragma once

#include "DescribedView.h"
#include "WidgetModel.h"

#include <QColor>
#include <QWidget>

class DragRegionView;
class HeaderButton;

/// A zone's header row: the title area (mode symbol, title, file count) that moves the zone
/// unless it is locked and rolls it up on a double click, then the filter button, the options
/// button and the roll-up button.
class ZoneHeader final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    static constexpr int height = 38;

    explicit ZoneHeader(const WidgetModelPtr& model, QWidget* parent = nullptr);

    void setMode(const QString& mode);
    void setTitle(const QString& title);
    void setCount(qsizetype count);
    void setAccent(const QColor& accent);
    void setSearching(bool searching);
    void setCollapsed(bool collapsed);
    void setLocked(bool locked);

    QString title() const { return m_title; }
    qsizetype count() const { return m_count; }
    QString modeSymbol() const { return m_symbol; }
    HeaderButton* filterButton() const { return m_filter; }
    HeaderButton* optionsButton() const { return m_options; }
    HeaderButton* rollUpButton() const { return m_rollUp; }
    DragRegionView* titleArea() const { return m_drag; }
    /// The drag threshold of the title area: 2 points, or never when locked.
    static double dragThreshold(bool locked);

    QSize sizeHint() const override { return {200, height}; }

    /// The title and the file count; the buttons are real children with their own names.
    AccessibleNode describe() const override;

Q_SIGNALS:
    void filterClicked();
    void optionsClicked(const QPoint& globalPos);
    void rollUpClicked();
    void titleDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void applyDragRegion();

    std::weak_ptr<WidgetModel> m_model;
    QString m_symbol;
    QString m_title;
    qsizetype m_count = 0;
    QColor m_accent;
    bool m_locked = false;
    DragRegionView* m_drag = nullptr; // children
    HeaderButton* m_filter = nullptr;
    HeaderButton* m_options = nullptr;
    HeaderButton* m_rollUp = nullptr;
};
