#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "LinkAction.h"
#include "WidgetModel.h"
#include "textkinds/AdaptiveGrid.h"

#include <QWidget>

#include <functional>

class WidgetTitle;

/// The links list: the title with the link symbol when the widget has a title, then a grid of
/// one cell per entry of "links": a tile in the name's colour with the name's first letter, and
/// the name. Clicking a cell opens its target, starts the application of a trusted desktop
/// entry, reveals a file that would run, or sounds the alert for an address that cannot be
/// used. The view never writes "links".
class LinksWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    using Performer = std::function<void(const LinkAction&)>;

    explicit LinksWidget(WidgetModelPtr model, QWidget* parent = nullptr);

    /// What a click does with the action; by default the system opens, the desktop entry's
    /// application starts, the file manager reveals, and an invalid link beeps.
    void setPerformer(Performer performer) { m_performer = std::move(performer); }
    static void perform(const LinkAction& action);

    QList<LinkEntry> entries() const { return m_entries; }
    WidgetTitle* titleRow() const { return m_title; }
    /// Cell `index` in this view's coordinates, as drawn now.
    QRectF cellRect(qsizetype index) const;
    /// The tooltip of cell `index`: the target, and why a desktop entry is only revealed.
    QString toolTip(qsizetype index) const;
    /// The tile's letter for a name: its first character in upper case.
    static QString tileLetter(const QString& name);

    /// Every entry as a link named as drawn, described by its tooltip; pressing it does what a
    /// click does. The title is a widget of its own.
    AccessibleNode describe() const override;

    static constexpr double minimumColumn = 110;
    static constexpr double cellPadding = 6;
    static constexpr double tileSize = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void reload();
    void layoutTitle();
    AdaptiveGrid grid() const;
    double gridTop() const;
    qsizetype indexAt(QPointF point) const;
    void setOffset(double offset);

    WidgetModelPtr m_model; // shared with the store
    QList<LinkEntry> m_entries;
    WidgetTitle* m_title; // child
    Performer m_performer;
    double m_offset = 0;
    qsizetype m_pressed = -1;
};
