#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "Stopwatch.h"
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class Ticker;
class WidgetTicks;

/// The stopwatch: the elapsed time in hundredths, Start/Stop and Lap/Reset, and the laps. While
/// it runs and is on screen it redraws twenty times a second; stopped, it takes no ticks and
/// draws nothing new. Its time is view state: it lasts as long as the widget.
class StopwatchView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    StopwatchView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    StopwatchView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    const Stopwatch& stopwatch() const { return m_watch; }
    const WidgetTicks* ticks() const { return m_ticks; }
    /// Whether the twenty-a-second redraw runs.
    bool isAnimating() const { return m_frames.isActive(); }

    /// The right button: Start or Stop.
    void startStop();
    /// The left button: Lap while running, Reset while stopped.
    void lapReset();

    QRectF leftButton() const { return m_left; }
    QRectF rightButton() const { return m_right; }

    /// The elapsed time, the two buttons and the laps, as drawn.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString leftText() const { return m_watch.isRunning() ? tr("Lap") : tr("Reset"); }
    QString rightText() const { return m_watch.isRunning() ? tr("Stop") : tr("Start"); }
    static QString lapText(qsizetype number) { return tr("Lap %1").arg(number); }
    double now() const { return double(m_clock.nsecsElapsed()) / 1e9; }
    void changed();

    WidgetModelPtr m_model;
    QColor m_accent;
    Stopwatch m_watch;
    QElapsedTimer m_clock;
    // Redraws the hundredths; runs only while the stopwatch runs and the ticks say the view is
    // on screen, and stops itself at the first frame after either ends.
    QTimer m_frames;
    WidgetTicks* m_ticks = nullptr; // child
    QRectF m_left;
    QRectF m_right;
};
