/*
 * Draws the clock in one of four faces, chosen from the model's settings at each paint, and
 * describes the time for accessibility. The faces and the description all show one stored moment,
 * m_now, which ticks replace through tick() and present() and a configuration change renews at
 * once. The flip face compares its text with that of its last paint and starts an animation for
 * the cards that differ; each step of it asks for another repaint. Texts, zones and hand positions
 * come from ClockFormat.
 */
#include "ClockView.h"

#include "ClockFormat.h"
#include "Ticker.h"
#include "WidgetTicks.h"
#include "symbols/SymbolFont.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

using namespace TimePaint;

ClockView::ClockView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : ClockView(std::move(model), accent, Ticker::shared(), parent)
{
}

ClockView::ClockView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_now(QDateTime::currentDateTime())
{
    m_flip = new QVariantAnimation(this);
    m_flip->setStartValue(0.0);
    m_flip->setEndValue(1.0);
    m_flip->setDuration(500);
    // A spring that settles with a small overshoot.
    QEasingCurve spring(QEasingCurve::OutBack);
    // OutBack runs past its end value, so the animation gives values above 1 before it settles at
    // 1.
    spring.setOvershoot(0.9);
    m_flip->setEasingCurve(spring);
    connect(m_flip, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The old characters serve only while their cards turn.
    connect(m_flip, &QVariantAnimation::finished, this, [this] { m_turningFrom.clear(); });
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] {
        // Without seconds m_now can be almost a minute old. Were seconds switched on, the face
        // would show that old moment until the next tick.
        m_now = QDateTime::currentDateTime();
        update();
    });
    m_ticks = new WidgetTicks(
        this, m_model, [this](const QDateTime& now) { tick(now); }, ticker);
}

ClockView::Face ClockView::faceOf(const QString& style)
{
    if (style == QLatin1String("flip"))
        return Face::flip;
    if (style == QLatin1String("analog"))
        return Face::analog;
    if (style == QLatin1String("stacked"))
        return Face::stacked;
    // Unknown style names end here too, so a face is painted whatever the setting holds.
    return Face::digital;
}

// Read anew by each painter and by describe(), so there is no copy to keep in step with the model.
ClockView::Settings ClockView::settings() const
{
    Settings s;
    s.face = faceOf(m_model->text(QStringLiteral("style"), QStringLiteral("digital")));
    s.use24h = m_model->boolean(QStringLiteral("use24h"), ClockFormat::prefers24h(QLocale()));
    s.seconds = m_model->boolean(QStringLiteral("seconds"), false);
    s.showDate = m_model->boolean(QStringLiteral("showDate"), true);
    s.timezone = m_model->text(QStringLiteral("timezone"));
    s.city = m_model->text(QStringLiteral("title"));
    return s;
}

AccessibleNode ClockView::describe() const
{
    const Settings s = settings();
    const QTimeZone zone = ClockFormat::zone(s.timezone);
    const QLocale locale;
    QString time = ClockFormat::timeText(m_now, zone, s.use24h, s.seconds, locale);
    // timeText() leaves the marker out, so without this 9:05 in the morning and in the evening
    // would read the same.
    if (!s.use24h)
        time += QLatin1Char(' ') + ClockFormat::marker(m_now, zone, locale);
    AccessibleNode node;
    node.role = QAccessible::Clock;
    node.name = time;
    node.value = time;
    if (!s.city.isEmpty())
        node.children.append(AccessibleNode::text(s.city));
    node.children.append(AccessibleNode::text(time));
    // Only these two faces draw the date, so only for them is it described.
    if (s.showDate && (s.face == Face::digital || s.face == Face::stacked))
        node.children.append(AccessibleNode::text(ClockFormat::dateLine(m_now, zone, locale)));
    return node;
}

// Compares with the moment last shown, not with the last tick: once 10:05:00 is shown, ticks up to
// 10:05:59 are dropped and 10:06:00 repaints.
void ClockView::tick(const QDateTime& now)
{
    // Without seconds the face only changes with the minute.
    if (m_model->boolean(QStringLiteral("seconds"), false) ||
        ClockFormat::minuteKey(now) != ClockFormat::minuteKey(m_now))
        present(now);
}

void ClockView::present(const QDateTime& now)
{
    m_now = now;
    update();
}

void ClockView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = QRectF(rect());
    switch (settings().face) {
    case Face::digital:
        paintDigital(painter, area);
        break;
    case Face::stacked:
        paintStacked(painter, area);
        break;
    case Face::flip:
        paintFlip(painter, area);
        break;
    case Face::analog:
        paintAnalog(painter, area);
        break;
    }
}

void ClockView::paintDate(QPainter& painter, const QRectF& line, double size, const QTimeZone& zone)
{
    const QLocale locale;
    const QFont f = sized(font(), size, QFont::Medium);
    const QFontMetricsF metrics(f);
    QString date = ClockFormat::dateLine(m_now, zone, locale);
    // The date gives way in two steps: first "Tuesday, December 15" becomes "Tue, Dec 15", and
    // what is still too wide is cut with an ellipsis.
    if (metrics.horizontalAdvance(date) > line.width())
        date = ClockFormat::shortDateLine(m_now, zone, locale);
    painter.setFont(f);
    painter.setPen(secondary(*this));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(date, Qt::ElideRight, line.width()));
}

// Returns the area left for the face, in which the caller has to lay out the rest: all of it
// without a city, else less 16 at the top, 14 for the label and 2 as a gap.
QRectF ClockView::paintCityLabel(QPainter& painter, const QRectF& area)
{
    const QString city = settings().city;
    if (city.isEmpty())
        return area;
    const double h = 14;
    const QFont f = sized(font(), 11, QFont::DemiBold);
    const QFontMetricsF metrics(f);
    SymbolFont::draw(painter, QRectF(area.left(), area.top(), 13, h), QStringLiteral("globe"),
                     accent(*this, m_accent), 12, Qt::AlignLeft | Qt::AlignVCenter);
    painter.setFont(f);
    painter.setPen(secondary(*this));
    const QRectF text(area.left() + 16, area.top(), area.width() - 16, h);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(city, Qt::ElideRight, text.width()));
    return area.adjusted(0, h + 2, 0, 0);
}

void ClockView::paintDigital(QPainter& painter, const QRectF& whole)
{
    const Settings s = settings();
    const QRectF area = paintCityLabel(painter, whole);
    const QTimeZone zone = ClockFormat::zone(s.timezone);
    const QLocale locale;
    const QString digits = ClockFormat::timeText(m_now, zone, s.use24h, s.seconds, locale);
    const QString mark = s.use24h ? QString() : ClockFormat::marker(m_now, zone, locale);

    const QFont markFont = sized(font(), 14, QFont::DemiBold);
    // The 4 is the gap between digits and marker. It is part of this width, so the fitting and the
    // centring below allow for it.
    const double markWidth =
        mark.isEmpty() ? 0 : QFontMetricsF(markFont).horizontalAdvance(mark) + 4;
    const double dateHeight = s.showDate ? 18 : 0;
    // The time's size: the smaller of 28 % of the width and 55 % of the height, shrinking
    // to 40 % of that when the text would not fit.
    const double wanted = std::min(whole.width() * 0.28, whole.height() * 0.55);
    double size = wanted;
    QFont timeFont = rounded(size, QFont::DemiBold);
    const double natural = monoDigitWidth(timeFont, digits) + markWidth;
    // Only the digits shrink, since the marker keeps its size; its width is therefore taken from
    // both sides of the ratio. With 120 available, a natural width of 170 and a marker of 20, the
    // size becomes 100 / 150 of what it was.
    if (natural > area.width())
        size = std::max(wanted * 0.4, size * (area.width() - markWidth) / (natural - markWidth));
    // Also within the height left after the label and the date line.
    const double room = area.height() - dateHeight;
    // A room of 39 allows a size of 50. The floor of 40 % is applied last and so wins over the
    // height.
    size = std::max(wanted * 0.4, std::min(size, room / 0.78));
    timeFont = rounded(size, QFont::DemiBold);
    const QFontMetricsF tm(timeFont);
    // Digits have no descenders, so the block is centred by the height of the capitals; the font's
    // full line height would make it sit too high.
    const double capHeight = tm.capHeight();

    const double blockHeight = capHeight + (s.showDate ? dateHeight + 4 : 0);
    const double top = area.top() + std::max(0.0, (area.height() - blockHeight) / 2);
    const double baseline = top + capHeight;
    // Measured again, because the size may have changed since the first measurement.
    const double timeWidth = monoDigitWidth(timeFont, digits) + markWidth;
    const double x = area.left() + (area.width() - timeWidth) / 2;
    painter.setPen(primary(*this));
    drawMonoDigits(painter, timeFont, digits, x, baseline);
    if (!mark.isEmpty()) {
        painter.setFont(markFont);
        painter.setPen(secondary(*this));
        // The marker's width ends the line, so its text starts there plus the gap of 4, on the
        // digits' baseline.
        painter.drawText(QPointF(x + timeWidth - markWidth + 4, baseline), mark);
    }
    if (s.showDate)
        paintDate(painter, QRectF(area.left(), baseline + 4, area.width(), dateHeight), 13, zone);
}

void ClockView::paintStacked(QPainter& painter, const QRectF& whole)
{
    const Settings s = settings();
    const QRectF area = paintCityLabel(painter, whole);
    const QTimeZone zone = ClockFormat::zone(s.timezone);
    const QLocale locale;
    const QString digits =
        ClockFormat::digitsOnly(ClockFormat::timeText(m_now, zone, s.use24h, s.seconds, locale));
    if (digits.isEmpty())
        return;
    // Counting at least four cells sizes "959" like "1000", so without seconds the type does not
    // shrink when the hour gains a digit.
    const int cells = std::max<int>(4, int(digits.size()));
    const double dateHeight = s.showDate ? 16 : 0;
    double size = std::min(area.width() / cells * 1.35, area.height() * (s.showDate ? 0.72 : 0.92));
    QFont f = rounded(size, QFont::Black);
    QFontMetricsF metrics(f);
    // Each digit sits in an equal cell; neighbours touch as in a stacked numeral.
    double cell = 0;
    // The widest digit sets the cell, so the row keeps its width when the digits change.
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
    cell *= 0.86;
    const double rowWidth = cell * digits.size();
    // Font and cell shrink by the same ratio: a row of 200 in an area of 150 takes both to 0.75,
    // and the cells then fill the width exactly.
    if (rowWidth > area.width()) {
        size *= area.width() / rowWidth;
        f = rounded(size, QFont::Black);
        metrics = QFontMetricsF(f);
        cell *= area.width() / rowWidth;
    }
    const double capHeight = metrics.capHeight();
    const double blockHeight = capHeight + (s.showDate ? dateHeight + 6 : 0);
    const double top = area.top() + std::max(0.0, (area.height() - blockHeight) / 2);
    const double baseline = top + capHeight;
    // Centred by the digits really shown, not by the four cells assumed for the size.
    double x = area.left() + (area.width() - cell * digits.size()) / 2;
    painter.setFont(f);
    const QColor hours = primary(*this);
    const QColor minutes = accent(*this, m_accent);
    const QColor seconds = secondary(*this);
    for (int i = 0; i < digits.size(); ++i) {
        // Hours, then minutes, then seconds: the hour digits are all but the last two (four).
        const int fromEnd = int(digits.size()) - i;
        // Counted from the end because the hour has one or two digits. In "210507" the 2 and 1
        // stand 6 and 5 from the end and are hours, 0 and 5 are minutes, 0 and 7 are seconds; in
        // "905" without seconds the 9 stands third and is the hour.
        const bool isSecond = s.seconds && fromEnd <= 2;
        const bool isMinute = s.seconds ? (fromEnd > 2 && fromEnd <= 4) : fromEnd <= 2;
        painter.setPen(isSecond ? seconds : isMinute ? minutes : hours);
        const QString c(digits.at(i));
        painter.drawText(QPointF(x + (cell - metrics.horizontalAdvance(c)) / 2, baseline), c);
        x += cell;
    }
    if (s.showDate)
        paintDate(painter, QRectF(area.left(), baseline + 6, area.width(), dateHeight), 12, zone);
}

void ClockView::paintFlip(QPainter& painter, const QRectF& whole)
{
    const Settings s = settings();
    const QRectF area = paintCityLabel(painter, whole);
    const QTimeZone zone = ClockFormat::zone(s.timezone);
    const QString text = ClockFormat::timeText(m_now, zone, s.use24h, s.seconds, QLocale());
    const QStringList groups = ClockFormat::flipGroups(text);
    // Without separators a position in this text is also the number of its card, which is how
    // m_turningFrom is keyed.
    const QString shown = groups.join(QString());
    // Cards whose character changed since the last paint start turning.
    if (!m_flipShown.isEmpty() && m_flipShown.size() == shown.size() && m_flipShown != shown) {
        // Cards turn only between texts of equal length: the first paint and the step from 9:59 to
        // 10:00 change at once.
        m_turningFrom.clear();
        for (int i = 0; i < shown.size(); ++i) {
            // From "1259" to "1300" cards 1, 2 and 3 turn and card 0 stands still.
            if (shown.at(i) != m_flipShown.at(i))
                m_turningFrom.insert(i, m_flipShown.at(i));
        }
        // Stopping halfway emits no finished signal, so the characters just collected are not
        // cleared again; start() then runs from the beginning.
        m_flip->stop();
        m_flip->start();
    }
    // Stored at every paint, so the repaints the animation asks for find no difference and do not
    // start it over.
    m_flipShown = shown;
    if (shown.isEmpty())
        return;

    // Cards as high as the area, 72 % as wide; colons between groups.
    const double gap = 4;
    const double cards = shown.size();
    const double colons = groups.size() - 1;
    double height = area.height();
    // The full width for a card height h. For "12:05" that is four cards of 0.72 h, one gap inside
    // each pair and a colon of 0.28 h with a gap on either side: 3.16 h + 16. The steps of x in
    // the loop below have to add up to the same.
    auto widthFor = [&](double h) {
        return cards * h * 0.72 + (cards - colons - 1) * gap + colons * (h * 0.28 + 2 * gap);
    };
    if (widthFor(height) > area.width())
        height = height * area.width() / widthFor(height);
    const double cardWidth = height * 0.72;
    double x = area.left() + (area.width() - widthFor(height)) / 2;
    const double top = area.top() + (area.height() - height) / 2;
    const QFont digitFont = rounded(height * 0.78 * 0.75, QFont::Bold);
    const QFontMetricsF dm(digitFont);
    const QFont colonFont = rounded(height * 0.42, QFont::Black);
    const QColor ink = primary(*this);
    const QColor card = faded(ink, 0.13);
    // An animation that is not running counts as complete, which draws the cards at rest.
    const double progress =
        m_flip->state() == QAbstractAnimation::Running ? m_flip->currentValue().toDouble() : 1.0;
    int index = 0;
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            painter.setFont(colonFont);
            painter.setPen(faded(ink, 0.7));
            // Here x stands at the right edge of the card before, so the colon brings its own gap
            // on both sides.
            const QRectF colon(x + gap, top, height * 0.28, height);
            painter.drawText(colon, Qt::AlignCenter, QStringLiteral(":"));
            x += height * 0.28 + 2 * gap;
        }
        for (const QChar c : groups.at(g)) {
            const QRectF rect(x, top, cardWidth, height);
            const double radius = std::max(3.0, height * 0.1);
            painter.setPen(Qt::NoPen);
            painter.setBrush(card);
            painter.drawRoundedRect(rect, radius, radius);
            // The clip keeps moving characters inside their card. It has to be lifted by restore()
            // before the next card, which lies outside it.
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(rect, radius, radius);
            painter.setClipPath(clip);
            painter.setFont(digitFont);
            // Half the capital height below the middle puts the digit's own middle on the hinge.
            const double baseline = rect.center().y() + dm.capHeight() / 2;
            auto drawChar = [&](QChar ch, double dy, double alpha) {
                painter.setPen(faded(ink, alpha));
                const QString t(ch);
                painter.drawText(
                    QPointF(rect.center().x() - dm.horizontalAdvance(t) / 2, baseline + dy), t);
            };
            // At progress 0.25 and a height of 80 the old character stands 10 below its place at
            // 75 % strength, and the new one 30 above its place at 25 %.
            if (m_turningFrom.contains(index) && progress < 1.0) {
                // The old character falls away as the new one drops into place.
                drawChar(m_turningFrom.value(index), progress * height * 0.5,
                         std::max(0.0, 1.0 - progress));
                drawChar(c, -(1.0 - progress) * height * 0.5, std::clamp(progress, 0.0, 1.0));
            } else {
                drawChar(c, 0, 1.0);
            }
            painter.restore();
            // The hinge across the middle of the card.
            painter.setPen(QPen(faded(ink, 0.18), 1));
            painter.drawLine(QPointF(rect.left(), rect.center().y()),
                             QPointF(rect.right(), rect.center().y()));
            x += cardWidth + gap;
            // Runs on across the groups, unlike the position within a group, to match the keys of
            // m_turningFrom.
            ++index;
        }
        // Takes back the gap after the group's last card, since the colon adds its own.
        x -= gap;
    }
}

void ClockView::paintAnalog(QPainter& painter, const QRectF& area)
{
    // This face takes the whole area: it paints neither the city label nor the date.
    const Settings s = settings();
    const double radius = std::min(area.width(), area.height()) / 2;
    // The dot at the centre has a fixed radius of 4 and would cover a smaller dial.
    if (radius < 4)
        return;
    const QPointF centre = area.center();
    const QColor ink = primary(*this);
    const QColor tint = accent(*this, m_accent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(ink, 0.06));
    painter.drawEllipse(centre, radius, radius);

    // 60 tick marks ending at 95 % of the radius; every fifth longer and 2 points wide.
    for (int i = 0; i < 60; ++i) {
        const bool major = i % 5 == 0;
        const double angle = i / 60.0 * 2 * std::numbers::pi;
        const double outer = radius * 0.95;
        const double inner = outer - (major ? radius * 0.12 : radius * 0.05);
        // Angles run clockwise from twelve o'clock. Since y grows downwards the cosine is negated:
        // i = 0 points up at (0, -1), and i = 15 points right at (1, 0).
        const QPointF dir(std::sin(angle), -std::cos(angle));
        painter.setPen(QPen(major ? faded(ink, 0.85) : faded(ink, 0.35), major ? 2 : 1,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + dir * inner, centre + dir * outer);
    }
    // The hour hand moves on with the minutes: at 3:30 it stands at 3.5 / 12 of a turn, halfway
    // between three and four.
    const ClockFormat::Hands h =
        ClockFormat::hands(m_now, ClockFormat::zone(s.timezone), s.seconds);
    // "turn" is a fraction of a full circle, so 0.25 points to three o'clock. The hand starts 6 %
    // of the radius behind the centre, and "length" is a share of the radius too.
    auto hand = [&](double turn, double length, double width, const QColor& colour) {
        const double angle = turn * 2 * std::numbers::pi;
        const QPointF dir(std::sin(angle), -std::cos(angle));
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre - dir * (radius * 0.06), centre + dir * (radius * length));
    };
    // The least widths keep the hands visible on small dials: at a radius of 30 the hour hand
    // would be 1.8 wide and gets 2.5.
    hand(h.hour, 0.5, std::max(2.5, radius * 0.06), ink);
    hand(h.minute, 0.75, std::max(2.0, radius * 0.04), ink);
    if (s.seconds)
        hand(h.second, 0.82, 1.2, tint);
    // Painted last, so the dot covers the point where the hands cross.
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(centre, 4, 4);
}
