/*
 * Draws a Stopwatch and decides when it has to be redrawn. The ticks tell whether the view can be
 * seen, while m_frames repaints it every 50 ms. Both button actions change m_watch and then call
 * changed(), which brings the ticks and the frames into line with it. paintEvent() also works out
 * the two button rectangles, which the mouse handling and describe() use afterwards, so these are
 * empty until the first paint.
 */
#include "StopwatchView.h"

#include "Ticker.h"
#include "WidgetTicks.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

using namespace TimePaint;

StopwatchView::StopwatchView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : StopwatchView(std::move(model), accent, Ticker::shared(), parent)
{
}

StopwatchView::StopwatchView(WidgetModelPtr model, const QColor& accent, Ticker& ticker,
                             QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent)
{
    // Started once and left running: m_watch stores readings of this clock, and a restart would
    // make a stored start moment meaningless.
    m_clock.start();
    m_frames.setInterval(50);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // m_ticks is assigned further down, which is fine because the frames are not started
        // before that.
        if (!m_watch.isRunning() || !m_ticks->isActive()) {
            m_frames.stop();
            return;
        }
        update();
    });
    // The ticks only tell whether the view is on screen; they start the frames when it comes
    // back while running.
    m_ticks = new WidgetTicks(
        this, m_model,
        [this](const QDateTime&) {
            if (m_watch.isRunning() && !m_frames.isActive()) {
                m_frames.start();
                update();
            }
        },
        ticker);
    // The stopwatch begins stopped, so no ticks are needed until changed() asks for them.
    m_ticks->setWanted(false);
}

// To be called after every change of m_watch. If the ticks are not active at a start, the frames
// stay off and the first tick starts them.
void StopwatchView::changed()
{
    m_ticks->setWanted(m_watch.isRunning());
    if (!m_watch.isRunning())
        m_frames.stop();
    else if (m_ticks->isActive() && !m_frames.isActive())
        m_frames.start();
    update();
}

void StopwatchView::startStop()
{
    if (m_watch.isRunning())
        m_watch.stop(now());
    else
        m_watch.start(now());
    changed();
}

void StopwatchView::lapReset()
{
    if (m_watch.isRunning())
        m_watch.lap(now());
    else
        m_watch.reset();
    changed();
}

AccessibleNode StopwatchView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Clock;
    node.name = Stopwatch::text(m_watch.elapsed(now()));
    node.value = node.name;
    node.children.append(AccessibleNode::text(node.name));
    auto* self = const_cast<StopwatchView*>(this);
    // The buttons carry the rectangles of the last paint and come in the order Start/Stop, then
    // Lap/Reset, although the latter is drawn on the left.
    node.children.append(AccessibleNode::button(rightText(), [self] { self->startStop(); }, m_right));
    node.children.append(AccessibleNode::button(leftText(), [self] { self->lapReset(); }, m_left));
    const QList<double>& laps = m_watch.laps();
    for (qsizetype i = 0; i < laps.size(); ++i) {
        // The list is newest first, so with three laps index 0 is lap 3 and index 2 is lap 1.
        AccessibleNode lap = AccessibleNode::text(lapText(laps.size() - i));
        lap.value = Stopwatch::text(laps.at(i));
        node.children.append(lap);
    }
    return node;
}

void StopwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor ink = primary(*this);
    const bool running = m_watch.isRunning();

    const QString text = Stopwatch::text(m_watch.elapsed(now()));
    QFont f = rounded(34, QFont::Medium);
    // Measured at the full size of 34 and then scaled in proportion: text 170 wide in an area of
    // 136 gives 34 * 136 / 170 = 27.2. The width alone never takes it below 17.
    const double natural = monoDigitWidth(f, text);
    double size = 34;
    if (natural > area.width())
        size = std::max(17.0, 34 * area.width() / natural);
    // Short widgets keep room for the buttons.
    size = std::max(12.0, std::min(size, (area.height() - 32) / 0.9));
    // The height can shrink it further, down to 12: an area 50 high allows (50 - 32) / 0.9 = 20.
    f = rounded(size, QFont::Medium);
    const QFontMetricsF fm(f);
    const double timeHeight = fm.capHeight() + 10;
    painter.setPen(ink);
    drawMonoDigits(painter, f, text, area.center().x() - monoDigitWidth(f, text) / 2,
                   area.top() + 4 + fm.capHeight());

    // The buttons take the height left under the time, between 20 and 28. In a very short widget
    // the 20 wins, even if it reaches past the lower edge.
    const double buttonH = std::min(28.0, std::max(20.0, area.height() - timeHeight - 4));
    const double gap = 8;
    // A width of 150 gives (150 - 8) / 2 = 71 for each button, so the pair fills the row; from 188
    // on they stay at 90 and are centred.
    const double buttonW = std::min(90.0, (area.width() - gap) / 2);
    const double by = area.top() + timeHeight + 4;
    m_left = QRectF(area.center().x() - gap / 2 - buttonW, by, buttonW, buttonH);
    m_right = QRectF(area.center().x() + gap / 2, by, buttonW, buttonH);
    const QFont buttonFont = sized(font(), std::min(13.0, buttonH * 0.5), QFont::DemiBold);
    drawPill(painter, m_left, leftText(), faded(ink, 0.12), ink, buttonFont);
    drawPill(painter, m_right, rightText(),
             running ? QColor(0xFF, 0x45, 0x3A) : QColor(0x30, 0xB0, 0x50), Qt::white, buttonFont);

    // Laps, newest first, numbered so that the oldest is 1; as many as fit.
    const QFont lapFont = sized(font(), 11, QFont::Normal);
    const QFontMetricsF lm(lapFont);
    const QList<double>& laps = m_watch.laps();
    double y = m_left.bottom() + 6;
    painter.setFont(lapFont);
    // Stops at the first row that would pass the bottom by more than 1. Laps left out here are
    // still listed by describe().
    for (int i = 0; i < laps.size() && y + lm.height() <= area.bottom() + 1; ++i) {
        const QRectF row(area.left() + 4, y, area.width() - 8, lm.height());
        painter.setPen(secondary(*this));
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, lapText(laps.size() - i));
        painter.setPen(ink);
        // From here to the end of the loop body this variable hides the method of the same name,
        // so the row's label has to be made before it.
        const QString lapText = Stopwatch::text(laps.at(i));
        drawMonoDigits(painter, lapFont, lapText, row.right() - monoDigitWidth(lapFont, lapText),
                       row.center().y() + lm.capHeight() / 2);
        y += lm.height() + 2;
    }
}

// A release on a button is consumed here; other buttons of the mouse and other places go to the
// base class. The two rectangles are 8 apart, so a point lies in one at most.
void StopwatchView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (m_right.contains(event->position()))
        startStop();
    else if (m_left.contains(event->position()))
        lapReset();
    else
        return QWidget::mouseReleaseEvent(event);
    event->accept();
}
