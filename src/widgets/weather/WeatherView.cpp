/*
 * Draws the current weather with a forecast row, a failure text or a spinner, and decides when to
 * ask for new weather. Ticks, a changed city or unit and a return to the screen all lead to
 * tick(), which starts a fetch only if the widget is on screen and m_loop says one is due. The
 * answer goes into m_loop, whose data and error then select what paintEvent() and describe()
 * present. Code that changes either of them, or the visibility, has to call updateSpinner()
 * afterwards, as the animation doesn't watch them itself.
 */
#include "WeatherView.h"

#include "ConfigSchema.h"
#include "OnScreen.h"
#include "WeatherDecoding.h"
#include "WeatherService.h"
#include "WeatherText.h"
#include "WidgetTicks.h"
#include "chrome/WidgetHost.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

QFont sized(const QFont& base, double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    // Qt rejects pixel sizes of zero or less, so anything that rounds below 1 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}

/// Weather symbols in their natural colours, as the conditions read at a glance.
QColor symbolColour(const QString& symbol, const QColor& text)
{
    // The first match wins, so the order matters: a name with both "moon" and "rain" gets the
    // moon's yellow, not the rain's blue.
    if (symbol.startsWith(QLatin1String("sun")))
        return QColor(0xFF, 0xC8, 0x1E);
    if (symbol.contains(QLatin1String("moon")))
        return QColor(0xFF, 0xDD, 0x78);
    if (symbol.contains(QLatin1String("bolt")))
        return QColor(0xFF, 0xB3, 0x40);
    if (symbol.contains(QLatin1String("rain")) || symbol.contains(QLatin1String("drizzle")))
        return QColor(0x5A, 0xB4, 0xFF);
    // This name starts with "cloud", so the first test misses it and it needs a case of its own.
    if (symbol == QLatin1String("cloud.sun.fill"))
        return QColor(0xFF, 0xC8, 0x1E);
    return text;
}

} // namespace

WeatherView::WeatherView(WidgetModelPtr model, WeatherService& weather, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_weather(weather)
{
    // The spinner has to exist before readIdentity() runs, because that calls updateSpinner(),
    // which reads its state.
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(1000);
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_spin = v.toDouble();
        update();
    });
    // m_onScreen is still null here, so this first call sets the identity without fetching.
    readIdentity();
    connect(m_model.get(), &WidgetModel::configChanged, this, &WeatherView::readIdentity);
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { tick(now); });
    m_onScreen =
        std::make_unique<OnScreen>(this, m_model, [this](bool on) { onScreenChanged(on); });
    // Started only after the assignment above, because onScreenChanged() leads to tick(), which
    // returns early while m_onScreen is null.
    m_onScreen->start();
}

WeatherView::~WeatherView()
{
    // reset() empties the pointer before it deletes the object, so a report made during the
    // deletion finds m_onScreen null and updateSpinner() stops the animation.
    m_onScreen.reset();
}

QString WeatherView::city() const
{
    // Read from the model on each call, so a fetch asks with the settings of that moment.
    return m_model->text(QStringLiteral("city"), QStringLiteral("London"));
}

bool WeatherView::fahrenheit() const
{
    return m_model->boolean(QStringLiteral("fahrenheit"), ConfigSchema::localeUsesFahrenheit());
}

void WeatherView::readIdentity()
{
    // A configuration change that touches neither city nor unit ends here and leaves the shown
    // weather and the refresh time alone.
    if (!m_loop.setIdentity(WeatherText::identity(city(), fahrenheit())))
        return;
    updateSpinner();
    update();
    Q_EMIT shownChanged();
    // setIdentity() cleared the last start time, so a fetch is due at once. Off screen, it waits
    // for onScreenChanged().
    if (m_onScreen && m_onScreen->isOnScreen())
        tick(QDateTime::currentDateTime());
}

void WeatherView::onScreenChanged(bool on)
{
    if (on) {
        // Clears the last start time unless a fetch is running; in that case tick() starts no
        // second one and the running fetch's answer is used.
        m_loop.restart();
        tick(QDateTime::currentDateTime());
    }
    updateSpinner();
}

void WeatherView::tick(const QDateTime& now)
{
    if (!m_onScreen || !m_onScreen->isOnScreen() || !m_loop.due(now))
        return;
    // begin() comes before the fetch so that further ticks are refused while it runs. The token
    // ties the answer to its identity: if this fetch has token 2 and the city then changes, the
    // loop moves on to 3 and finish() drops the late answer. The next fetch is due 1800 seconds
    // after this start, whether this one succeeds or fails.
    const quint64 token = m_loop.begin(now);
    const QString asked = city();
    m_weather.fetch(asked, fahrenheit(), this, [this, token, asked](NetResult<WeatherData> result) {
        if (!m_loop.finish(token, result, asked))
            return;
        updateSpinner();
        update();
        Q_EMIT shownChanged();
    });
    updateSpinner();
}

void WeatherView::updateSpinner()
{
    // The spinner turns only while it is seen and there is nothing else to show.
    const bool spin = !m_loop.data() && !m_loop.error() && m_onScreen && m_onScreen->isOnScreen();
    // Each animation step repaints the widget, so the animation must not keep running once weather
    // or an error is shown or the widget is off screen.
    if (spin && m_spinner->state() != QAbstractAnimation::Running)
        m_spinner->start();
    else if (!spin && m_spinner->state() == QAbstractAnimation::Running)
        m_spinner->stop();
}

QColor WeatherView::secondary() const
{
    QColor c = palette().color(QPalette::WindowText);
    const WidgetHost* host = WidgetHost::of(const_cast<WeatherView*>(this));
    // Without a host the dark theme's opacity is used.
    c.setAlphaF(!host || host->isDark() ? 0.6f : 0.55f);
    return c;
}

AccessibleNode WeatherView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    // Mirrors the choice in paintEvent(): weather first, then the error. While the first answer is
    // awaited the node is an empty group.
    if (!m_loop.data()) {
        if (m_loop.error())
            node.children.append(AccessibleNode::text(*m_loop.error()));
        return node;
    }
    const WeatherData& data = *m_loop.data();
    node.name = data.place;
    node.value = WeatherText::degrees(data.temp);
    node.children.append(AccessibleNode::text(data.place));
    node.children.append(AccessibleNode::text(WeatherText::degrees(data.temp)));
    node.children.append(AccessibleNode::text(WeatherDecoding::text(data.code)));
    if (const std::optional<QString> highLow = WeatherText::highLow(data))
        node.children.append(AccessibleNode::text(*highLow));
    // The same width test as in paintWeather(), so the forecast days are described only when the
    // row is drawn.
    if (WeatherText::isCompact(width()))
        return node;
    for (const ForecastCell& cell : WeatherText::forecastRow(data)) {
        AccessibleNode day;
        day.role = QAccessible::Grouping;
        day.name = cell.weekday;
        day.children = {AccessibleNode::text(cell.high), AccessibleNode::text(cell.low)};
        node.children.append(day);
    }
    return node;
}

void WeatherView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // As a QRectF, the area's right edge is the true one: 200 for a widget 200 wide, where
    // QRect::right() would give 199.
    const QRectF area = QRectF(rect());
    if (m_loop.data())
        paintWeather(painter, area);
    else if (m_loop.error())
        paintError(painter, area);
    else
        paintSpinner(painter, area);
}

void WeatherView::paintSpinner(QPainter& painter, const QRectF& area)
{
    // Twelve spokes fading behind the leading one.
    constexpr int spokes = 12;
    constexpr double radius = 9;
    const QPointF centre = area.center();
    // Each spoke covers 30 degrees, so 95 gives spoke 3. The end value 360 gives 12, which the
    // remainder wraps to 0.
    const int lead = int(m_spin / (360.0 / spokes)) % spokes;
    for (int i = 0; i < spokes; ++i) {
        // The quarter turn puts spoke 0 at the top, and since y grows downwards, higher indices
        // run clockwise.
        const double angle = 2 * M_PI * i / spokes - M_PI / 2;
        QColor c = palette().color(QPalette::WindowText);
        // Adding the spoke count before the remainder keeps this from going negative: with lead 3,
        // spoke 5 is 10 behind and gets an opacity of about 0.17. The last one, 11 behind, is held
        // at 0.15.
        const int behind = (lead - i + spokes) % spokes;
        c.setAlphaF(float(std::max(0.15, 1.0 - behind / double(spokes))));
        QPen pen(c, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QPointF dir(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + dir * radius * 0.5, centre + dir * radius);
    }
}

void WeatherView::paintError(QPainter& painter, const QRectF& area)
{
    constexpr double symbolSize = 22;
    constexpr double spacing = 6;
    const QFont textFont = sized(font(), 11);
    const QFontMetricsF metrics(textFont);
    // Measured with the same 6 pixel margins and word wrap as the drawing below; if they differed,
    // the lines could break elsewhere and the height would be wrong.
    const QRectF textBounds = metrics.boundingRect(
        area.adjusted(6, 0, -6, 0), Qt::AlignHCenter | Qt::TextWordWrap, *m_loop.error());
    // Symbol, gap and text are centred as one block: text 28 high makes 56, which starts at 22 in
    // a widget 100 high.
    const double total = symbolSize + spacing + textBounds.height();
    const double top = area.center().y() - total / 2;
    SymbolFont::draw(painter, QRectF(area.left(), top, area.width(), symbolSize),
                     QStringLiteral("exclamationmark.icloud"), secondary(), symbolSize);
    painter.setFont(textFont);
    painter.setPen(secondary());
    painter.drawText(QRectF(area.left() + 6, top + symbolSize + spacing, area.width() - 12,
                            textBounds.height() + 2),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *m_loop.error());
}

void WeatherView::paintWeather(QPainter& painter, const QRectF& area)
{
    const WeatherData& data = *m_loop.data();
    const bool compact = WeatherText::isCompact(area.width());
    const QColor text = palette().color(QPalette::WindowText);

    // Right column first: its width limits the place name.
    const QString symbol = WeatherDecoding::symbol(data.code, data.isDay);
    const QString condition = WeatherDecoding::text(data.code);
    const std::optional<QString> highLow = WeatherText::highLow(data);
    const QFont conditionFont = sized(font(), 11);
    const QFont highLowFont = sized(font(), 10);
    constexpr double symbolSize = 26;
    // The widest of the symbol, the condition and the high/low line sets the column; a missing
    // high/low line counts as 0.
    const double rightWidth =
        std::max({symbolSize, QFontMetricsF(conditionFont).horizontalAdvance(condition),
                  highLow ? QFontMetricsF(highLowFont).horizontalAdvance(*highLow) : 0.0});
    double y = area.top();
    SymbolFont::draw(painter, QRectF(area.right() - symbolSize, y, symbolSize, symbolSize), symbol,
                     symbolColour(symbol, text), symbolSize, Qt::AlignRight | Qt::AlignTop);
    y += symbolSize + 2;
    painter.setFont(conditionFont);
    painter.setPen(text);
    const double conditionHeight = QFontMetricsF(conditionFont).height();
    painter.drawText(QRectF(area.right() - rightWidth, y, rightWidth, conditionHeight),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, condition);
    y += conditionHeight + 2;
    if (highLow) {
        painter.setFont(highLowFont);
        painter.setPen(secondary());
        painter.drawText(QRectF(area.right() - rightWidth - 40, y, rightWidth + 40,
                                QFontMetricsF(highLowFont).height()),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, *highLow);
    }

    // Left column: place, then the temperature.
    const QFont placeFont = sized(font(), 13, QFont::DemiBold);
    const QFont tempFont = sized(font(), compact ? 34 : 44, QFont::Medium);
    // With a width of 200 and a right column of 70, 122 remain for the place. The lower bound
    // covers a right column wider than the widget.
    const double leftWidth = std::max(0.0, area.width() - rightWidth - 8);
    const QFontMetricsF placeMetrics(placeFont);
    painter.setFont(placeFont);
    painter.setPen(text);
    painter.drawText(QRectF(area.left(), area.top(), leftWidth, placeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     placeMetrics.elidedText(data.place, Qt::ElideRight, leftWidth));
    const QFontMetricsF tempMetrics(tempFont);
    painter.setFont(tempFont);
    // Large figures carry space above their digits; pull them up to the place name.
    const double tempTop = area.top() + placeMetrics.height() -
                           (tempMetrics.ascent() - tempMetrics.capHeight()) * 0.45;
    // The temperature gets at least half the widget's width, even where a wide right column leaves
    // the place name less.
    painter.drawText(
        QRectF(area.left(), tempTop, std::max(leftWidth, area.width() * 0.5), tempMetrics.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, WeatherText::degrees(data.temp));

    if (compact)
        return;
    const QList<ForecastCell> cells = WeatherText::forecastRow(data);
    // Returning here also keeps the cell count below from being a zero divisor.
    if (cells.isEmpty())
        return;
    const QFont dayFont = sized(font(), 10, QFont::DemiBold);
    const QFont hiFont = sized(font(), 13, QFont::DemiBold);
    const QFont loFont = sized(font(), 10);
    constexpr double daySymbol = 16;
    const double dayH = QFontMetricsF(dayFont).height();
    const double hiH = QFontMetricsF(hiFont).height();
    const double loH = QFontMetricsF(loFont).height();
    // This sum has to match the steps of cy in the loop, or the row no longer ends at the bottom
    // edge.
    const double rowHeight = dayH + 2 + daySymbol + 2 + hiH + loH;
    // The row sits at the bottom unless that would run into the temperature. If the bottom
    // position is 100 and the temperature's limit is 70, it starts at 100; in a shorter widget
    // with a bottom position of 50, it starts at 70.
    const double top = std::max(tempTop + tempMetrics.height() * 0.85, area.bottom() - rowHeight);
    // The width is shared among the days there are: three cells in 300 pixels get 100 each.
    const double cellWidth = area.width() / double(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const ForecastCell& cell = cells.at(i);
        const double x = area.left() + cellWidth * double(i);
        double cy = top;
        painter.setFont(dayFont);
        painter.setPen(secondary());
        painter.drawText(QRectF(x, cy, cellWidth, dayH), Qt::AlignHCenter | Qt::AlignTop,
                         cell.weekday);
        cy += dayH + 2;
        SymbolFont::draw(painter, QRectF(x, cy, cellWidth, daySymbol), cell.symbol,
                         symbolColour(cell.symbol, text), daySymbol);
        cy += daySymbol + 2;
        painter.setFont(hiFont);
        painter.setPen(text);
        painter.drawText(QRectF(x, cy, cellWidth, hiH), Qt::AlignHCenter | Qt::AlignTop, cell.high);
        cy += hiH;
        painter.setFont(loFont);
        painter.setPen(secondary());
        painter.drawText(QRectF(x, cy, cellWidth, loH), Qt::AlignHCenter | Qt::AlignTop, cell.low);
    }
}
