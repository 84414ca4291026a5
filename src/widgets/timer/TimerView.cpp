/*
 * Shows the countdown and runs it. The buttons write a new configuration to the model, and the
 * handler of its change signal brings the clock, ticks, deadline and picture up to date in one
 * place. `m_now` is the moment the picture stands for, not the current time. Either a tick or the
 * deadline may notice the end first; `finish` then resets the configuration, so the other finds
 * the timer stopped. Painting records the button rectangles that clicks, the menu and the
 * accessible description use, so they are empty before the first paint.
 */
#include "TimerView.h"

#include "AutomationQueue.h"
#include "FocusTimer.h"
#include "Ticker.h"
#include "WidgetTicks.h"
#include "symbols/SymbolFont.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace TimePaint;

namespace {
double secondsNow()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}
} // namespace

// Uses the shared ticker; the other constructor lets the caller supply one.
TimerView::TimerView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : TimerView(std::move(model), accent, Ticker::shared(), parent)
{
}

TimerView::TimerView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_now(secondsNow())
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_now = secondsNow();
        // The configuration and the clock decide, not the firing itself: if the system clock was
        // set back meanwhile, time is left and the deadline is armed again.
        if (FocusTimer::isRunning(m_model->config()) &&
            FocusTimer::remaining(m_model->config(), m_now) <= 0)
            finish();
        else
            armDeadline(); // a long timer waits in steps of at most a day
    });
    m_ticks = new WidgetTicks(
        this, m_model, [this](const QDateTime& now) { tick(now); }, ticker);
    // The change signal below reports later changes, so a timer already running in the loaded
    // configuration gets its ticks here.
    m_ticks->setWanted(FocusTimer::isRunning(m_model->config()));
    connect(m_model.get(), &WidgetModel::configChanged, this, [this](const ConfigMap& config) {
        m_now = secondsNow();
        // A stopped timer takes no ticks at all.
        m_ticks->setWanted(FocusTimer::isRunning(config));
        armDeadline();
        update();
    });
    // An end that passed before the view existed leaves 0 seconds and so a wait of 5 ms. `finish`
    // then runs from the event loop, not inside the constructor, which gives the creator time to
    // connect to `finished`.
    armDeadline();
}

void TimerView::armDeadline()
{
    const ConfigMap config = m_model->config();
    if (!FocusTimer::isRunning(config)) {
        m_deadline.stop();
        return;
    }
    // Uses the current time, as `m_now` may be as old as the last tick. 1.5 seconds left give 1505
    // ms; the limit of one day also keeps the number within `int`, however far off the end is.
    const double left = FocusTimer::remaining(config, secondsNow());
    // Just past the end, so the remaining time has reached 0 when it fires.
    m_deadline.start(int(std::clamp(std::ceil(left * 1000) + 5, 0.0, 86400000.0)));
}

QString TimerView::title() const
{
    const QString t = m_model->text(QStringLiteral("title"));
    return t.isEmpty() ? tr("Focus") : t;
}

QString TimerView::shownText() const
{
    // Based on `m_now` like the painting, so the accessible text agrees with the ring.
    return FocusTimer::text(FocusTimer::remaining(m_model->config(), m_now));
}

void TimerView::tick(const QDateTime& now)
{
    // Texts are compared, not times: ticks that leave the shown second as it was cause no repaint.
    // The arc therefore moves on together with the digits.
    const QString before = shownText();
    m_now = double(now.toMSecsSinceEpoch()) / 1000.0;
    if (FocusTimer::isRunning(m_model->config()) &&
        FocusTimer::remaining(m_model->config(), m_now) <= 0) {
        finish();
        return;
    }
    if (shownText() != before)
        update();
}

void TimerView::finish()
{
    const QString name = title();
    // The reset comes before the notification and the signal, so whoever reacts to `finished`
    // meets a stopped timer at its full length, and a late tick or deadline does not finish it
    // twice.
    m_model->setConfig(FocusTimer::reset(m_model->config()));
    // A failed notification is dropped: the queue gives nothing and nobody waits.
    AutomationQueue::shared().enqueueDBusCall(FocusTimer::notification(name));
    Q_EMIT finished();
}

void TimerView::playPause()
{
    m_now = secondsNow();
    // `toggled` gets the same moment that `m_now` holds, so a pause keeps exactly the time on
    // display.
    m_model->setConfig(FocusTimer::toggled(m_model->config(), m_now));
}

void TimerView::reset()
{
    m_now = secondsNow();
    m_model->setConfig(FocusTimer::reset(m_model->config()));
}

void TimerView::setLength(int minutes)
{
    m_now = secondsNow();
    m_model->setConfig(FocusTimer::withLength(m_model->config(), minutes));
}

void TimerView::chooseLength()
{
    QMenu menu(this);
    for (const int minutes : FocusTimer::lengths())
        menu.addAction(tr("%1 minutes").arg(minutes), [this, minutes] { setLength(minutes); });
    // `exec` waits in its own event loop until the menu closes, so the menu can live on the stack.
    // It opens where the length button was last painted.
    menu.exec(mapToGlobal(m_length.bottomLeft().toPoint()));
}

AccessibleNode TimerView::describe() const
{
    // Describing changes nothing, but the button actions call non-const methods. They hold a plain
    // pointer to this view and must not be run after it is gone.
    auto* self = const_cast<TimerView*>(this);
    const bool running = FocusTimer::isRunning(m_model->config());
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = title();
    node.value = shownText();
    node.children.append(AccessibleNode::text(title()));
    AccessibleNode time = AccessibleNode::text(shownText());
    time.role = QAccessible::Clock;
    time.value = shownText();
    node.children.append(time);
    // Named after what a press does, not after the state: a running timer offers "Pause". The
    // symbol in `paintEvent` follows the same rule.
    AccessibleNode play = AccessibleNode::button(running ? tr("Pause") : tr("Start"),
                                                 [self] { self->playPause(); }, m_play);
    node.children.append(play);
    node.children.append(AccessibleNode::button(tr("Reset"), [self] { self->reset(); }, m_reset));
    node.children.append(
        AccessibleNode::button(tr("Length"), [self] { self->chooseLength(); }, m_length));
    return node;
}

void TimerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor tint = accent(*this, m_accent);
    const QColor muted = secondary(*this);
    const ConfigMap config = m_model->config();
    const double left = FocusTimer::remaining(config, m_now);
    const bool running = FocusTimer::isRunning(config);

    // The title gives up 20 points on the right so that it stays clear of the length button, which
    // is 18 wide.
    const double header = drawTitle(painter, *this, area.adjusted(0, 0, -20, 0), title(), {}, tint);
    m_length = QRectF(area.right() - 18, area.top() - 2, 18, 18);
    SymbolFont::draw(painter, m_length, QStringLiteral("timer"), muted, 14);
    const QRectF body = area.adjusted(0, header + 6, 0, 0);

    // The ring above the buttons; where that leaves too small a ring, the buttons go beside.
    const double buttons = 30;
    // The height loses the 30 of the buttons and a gap of 8: a body of 120 by 140 gives a ring of
    // 102 with the buttons below, while one 60 high leaves 22 and puts them beside.
    double ring = std::min(body.width(), body.height() - buttons - 8);
    QPointF centre;
    if (ring >= 56) {
        centre = QPointF(body.center().x(), body.top() + ring / 2);
        m_play = QRectF(body.center().x() + 4, body.top() + ring + 8, buttons, buttons);
        // The buttons sit 4 points to either side of the middle. Reset is 4 smaller than play, so
        // starting 2 lower puts both on one centre line.
        m_reset = QRectF(body.center().x() - 4 - 26, m_play.top() + 2, 26, 26);
    } else {
        // Beside the ring, the two buttons stacked and shrunk to its height.
        const double play = std::clamp((body.height() - 4) * 0.56, 16.0, buttons);
        const double back = std::clamp(body.height() - 4 - play, 14.0, 24.0);
        // For a body of 160 by 60, play is 30, reset 24 and the ring 60. The group of ring, gap
        // and buttons is 100 wide and starts 30 from the left, and the stacked buttons start 1
        // below the top.
        ring = std::max(10.0, std::min(body.height(), body.width() - play - 10));
        const double x = body.left() + (body.width() - ring - play - 10) / 2;
        centre = QPointF(x + ring / 2, body.top() + ring / 2);
        const double bx = x + ring + 10;
        const double by = body.top() + std::max(0.0, (ring - play - 4 - back) / 2);
        m_play = QRectF(bx, by, play, play);
        m_reset = QRectF(bx + (play - back) / 2, by + play + 4, back, back);
    }
    const double stroke = std::max(3.0, ring * 0.06);
    // The pen straddles the outline, so the circle is drawn half a stroke inwards to keep its
    // outer edge within the ring's square.
    const QRectF dial(centre.x() - ring / 2 + stroke / 2, centre.y() - ring / 2 + stroke / 2,
                      ring - stroke, ring - stroke);
    painter.setPen(QPen(faded(primary(*this), 0.12), stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dial);
    const double fraction = FocusTimer::ringFraction(left, FocusTimer::minutes(config));
    // At 0 the round cap would still leave a dot at the top.
    if (fraction > 0) {
        painter.setPen(QPen(tint, stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc thus
        // starts at the top, and the negative span runs clockwise: a quarter is -1440.
        painter.drawArc(dial, 90 * 16, -int(std::round(fraction * 360 * 16)));
    }
    const QString text = FocusTimer::text(left);
    QFont f = rounded(ring * 0.24, QFont::DemiBold);
    const double inner = dial.width() - 2 * stroke - 4;
    const double w = monoDigitWidth(f, text);
    // Shrinks the font in proportion when the digits are too wide, as with hours. A ring of 100
    // has a stroke of 6 and 78 points inside; a text 104 wide goes from 24 to 18 pixels.
    if (w > inner)
        f = rounded(std::max(6.0, ring * 0.24 * inner / w), QFont::DemiBold);
    painter.setPen(primary(*this));
    const QFontMetricsF fm(f);
    // The width is measured again because the font may have shrunk. Half the capital height below
    // the centre is the baseline that centres the digits vertically.
    drawMonoDigits(painter, f, text, centre.x() - monoDigitWidth(f, text) / 2,
                   centre.y() + fm.capHeight() / 2);

    drawRoundButton(painter, m_play,
                    running ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), tint,
                    onFill(tint), m_play.height() * 0.6);
    drawRoundButton(painter, m_reset, QStringLiteral("arrow.counterclockwise"),
                    faded(primary(*this), 0.12), primary(*this), m_reset.height() * 0.55);
}

void TimerView::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons, and clicks beside the controls below, go to the base class, which ignores the
    // event so that the parent widget can have it.
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = event->position();
    if (m_play.contains(at)) {
        playPause();
    } else if (m_reset.contains(at)) {
        reset();
    } else if (m_length.contains(at)) {
        chooseLength();
    } else {
        return QWidget::mouseReleaseEvent(event);
    }
    event->accept();
}
