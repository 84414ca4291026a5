#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QRectF>
#include <QTimer>
#include <QWidget>

class Ticker;
class WidgetTicks;

/// The focus timer: a ring with the time left, play/pause, reset and a length menu. Its run
/// state lives in the configuration, so a running timer survives a restart and one that ran
/// out meanwhile finishes (and notifies) at once. It takes ticks (to redraw) only while running
/// and on screen; its end comes on time even while the panel is covered, from a single-shot
/// deadline that exists only while it runs.
class TimerView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    TimerView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    TimerView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    const WidgetTicks* ticks() const { return m_ticks; }
    /// The text the ring shows.
    QString shownText() const;

    void playPause();
    void reset();
    void setLength(int minutes);
    /// The menu of lengths, under the length button.
    void chooseLength();

    /// The title, the time left, and the play or pause, reset and length buttons.
    AccessibleNode describe() const override;

    // Where the controls were last drawn.
    QRectF playButton() const { return m_play; }
    QRectF resetButton() const { return m_reset; }
    QRectF lengthButton() const { return m_length; }

Q_SIGNALS:
    /// The timer ran out; its notification has been queued.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tick(const QDateTime& now);
    void finish();
    /// Arms the deadline for the end of a running timer; disarms it otherwise.
    void armDeadline();
    QString title() const;

    WidgetModelPtr m_model;
    QColor m_accent;
    double m_now = 0;
    WidgetTicks* m_ticks = nullptr; // child
    QTimer m_deadline;
    QRectF m_play;
    QRectF m_reset;
    QRectF m_length;
};
