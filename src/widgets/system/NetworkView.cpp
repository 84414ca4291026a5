/*
 * Shows the received and sent rates on one line and, when the "history" setting is on, both
 * histories in a graph below. Figures come through MonitorView, with differs deciding on a
 * repaint; a configuration change triggers its own update, since it leaves the figures alone.
 * paintContent first finds a font size that fits both rates, then draws the rates and finally the
 * two curves on a shared scale.
 */
#include "NetworkView.h"

#include "Sparkline.h"
#include "SystemColours.h"
#include "SystemFormat.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>

NetworkView::NetworkView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
                         QWidget* parent)
    : MonitorView(std::move(model), monitor, false, accent, parent)
{
    setTitle(QStringLiteral("Network"), QStringLiteral("network"));
    // The constructor's model parameter hides the method of that name and has already been moved
    // from, so this->model() is needed to reach the stored pointer.
    connect(this->model().get(), &WidgetModel::configChanged, this, qOverload<>(&QWidget::update));
}

bool NetworkView::history() const
{
    return model()->boolean(QStringLiteral("history"), true);
}

bool NetworkView::differs(const SystemStats& a, const SystemStats& b) const
{
    // The histories count while the graph is on; with it off, a change in them alone causes no
    // repaint.
    return a.netIn != b.netIn || a.netOut != b.netOut ||
           (history() && (a.netInHistory != b.netInHistory || a.netOutHistory != b.netOutHistory));
}

AccessibleNode NetworkView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = QStringLiteral("Network");
    node.children = describeRates();
    return node;
}

void NetworkView::paintContent(QPainter& painter, const QRectF& body)
{
    const QColor orange = SystemColours::orange(isDark());
    const QString inText = SystemFormat::transferRate(stats().netIn);
    const QString outText = SystemFormat::transferRate(stats().netOut);
    constexpr double symbolSize = 11;
    constexpr double symbolGap = 3;
    constexpr double itemGap = 8;

    // Both rates on one line at 15 points, shrinking to 70 % when the line is short of room.
    QFont rateFont = font();
    rateFont.setWeight(QFont::DemiBold);
    double size = 15;
    // Tries 15 down in half steps, cut to whole pixels, so 14.5 and 14 both measure 14. If 11 is
    // still too wide the loop runs out and the rates are drawn at 10.
    for (; size > 15 * 0.7; size -= 0.5) {
        rateFont.setPixelSize(int(size));
        const QFontMetricsF m(rateFont);
        // Symbols and gaps take 2 * (11 + 3) + 8 = 36, so rates 50 and 40 wide need a body of 126.
        const double need = 2 * (symbolSize + symbolGap) + itemGap + m.horizontalAdvance(inText) +
                            m.horizontalAdvance(outText);
        if (need <= body.width())
            break;
    }
    rateFont.setPixelSize(int(size));
    const QFontMetricsF metrics(rateFont);
    const QRectF row(body.left(), body.top(), body.width(), metrics.height());
    painter.setFont(rateFont);
    double x = row.left();
    // Draws one rate at x and moves x past it: starting at 0, a text 50 wide begins at 14 and the
    // next item at 72. The calls below therefore set the order from left to right.
    auto item = [&](const QString& symbol, const QString& text, const QColor& colour) {
        SymbolFont::draw(painter, QRectF(x, row.top(), symbolSize, row.height()), symbol, colour,
                         symbolSize);
        x += symbolSize + symbolGap;
        painter.setPen(colour);
        const double w = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, row.top(), std::max(0.0, row.right() - x), row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        x += w + itemGap;
    };
    item(QStringLiteral("arrow.down"), inText, accent());
    item(QStringLiteral("arrow.up"), outText, orange);

    if (!history())
        return;
    const QRectF graph(body.left(), row.bottom() + 6, body.width(),
                       body.bottom() - row.bottom() - 6);
    // The rates take their space first; a graph 2 high or less is left out.
    if (graph.height() <= 2)
        return;
    // One scale for both lists keeps the curves comparable: with a largest value of 131072, a rate
    // of 65536 in either list is drawn at half height.
    const double scale = Sparkline::networkScale(stats().netInHistory, stats().netOutHistory);
    Sparkline::draw(painter, graph, Sparkline::scaled(stats().netInHistory, scale), accent());
    QColor faded = orange;
    faded.setAlphaF(0.8f);
    // Drawn second, so the upload curve lies over the download curve; its colour is slightly
    // transparent.
    Sparkline::draw(painter, graph, Sparkline::scaled(stats().netOutHistory, scale), faded);
}
