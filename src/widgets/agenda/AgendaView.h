#pragma once

#include "AgendaRows.h"
#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QHash>
#include <QRectF>
#include <QWidget>

class CalendarService;
class Ticker;
class WidgetTicks;

/// The agenda: the next days' events from the calendar service, or the prompt to choose the
/// calendar folder while there is no access. It repaints when the events or the rows' texts
/// change (a new day turns "Tomorrow" into "Today"), at most once a minute from the clock.
class AgendaView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    AgendaView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    AgendaView(WidgetModelPtr model, const QColor& accent, CalendarService& service, Ticker& ticker,
               QWidget* parent);

    int days() const;
    /// The rows as last drawn.
    const QList<AgendaRows::Row>& rows() const { return m_rows; }
    /// Where the access button was last drawn; empty while the events are shown.
    QRectF accessButton() const { return m_accessButton; }

    /// The title, then the prompt and its button, "Nothing scheduled", or every row as a list
    /// item named by its title with its day and times.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh(const QDateTime& now);
    QString titleText() const;
    void chooseFolder();
    QColor colourOf(const QString& calendar);

    WidgetModelPtr m_model;
    QColor m_accent;
    CalendarService& m_service;
    WidgetTicks* m_ticks = nullptr; // child
    QList<AgendaRows::Row> m_rows;
    qint64 m_minute = -1;
    QDate m_day;
    int m_scroll = 0;
    QRectF m_accessButton;
    QHash<QString, QColor> m_colours;
};
