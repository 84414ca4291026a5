/*
 * Shows the coin prices held by a CryptoFeed as painted rows below a title widget. WidgetTicks
 * drives the feed's poll(), and the feed's changed signal triggers a repaint and decides whether
 * ticks go on while the widget is covered. Painting and the accessible description both take their
 * words from statusText() and the CryptoPrices formatters, so a change to either text reaches
 * both.
 */
#include "CryptoView.h"

#include "CryptoFeed.h"
#include "CryptoPrices.h"
#include "WidgetTicks.h"
#include "chrome/WidgetTitle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor up(48, 209, 88);
const QColor down(255, 69, 58);
constexpr double rowHeight = 22;
} // namespace

CryptoView::CryptoView(WidgetModelPtr model, Net* net, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_title = new WidgetTitle(m_model->title(), QStringLiteral("bitcoinsign.circle.fill"), this);
    column->addWidget(m_title);
    // The stretch keeps the title at the top; the space below it holds no child widgets and is
    // painted by paintEvent().
    column->addStretch();
    connect(m_model.get(), &WidgetModel::configChanged, this,
            [this] { m_title->setText(m_model->title()); });
    m_feed = new CryptoFeed(m_model, net, this);
    connect(m_feed, &CryptoFeed::changed, this, qOverload<>(&QWidget::update));
    // The callback polls m_feed, so the feed is created before the ticks.
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { m_feed->poll(now); });
    // Covered without prices, it keeps asking.
    const auto coveredToo = [this] { m_ticks->setWhileCovered(m_feed->prices().isEmpty()); };
    connect(m_feed, &CryptoFeed::changed, m_ticks, coveredToo);
    // Run once by hand to set the starting state, as changed has not reached the lambda yet. It
    // uses both m_feed and m_ticks, so it must stay after their creation.
    coveredToo();
}

// Prices are checked before failure: as long as the feed holds any, the rows stay and failed() is
// not asked.
QString CryptoView::statusText() const
{
    if (!m_feed->prices().isEmpty())
        return {};
    return m_feed->failed() ? tr("Couldn't load prices") : tr("Loading…");
}

// Lists every coin the feed holds, including those paintEvent() leaves out for lack of height.
AccessibleNode CryptoView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_model->title();
    const QString status = statusText();
    if (!status.isEmpty()) {
        node.children.append(AccessibleNode::text(status));
        return node;
    }
    const QString currency = m_feed->currency();
    for (const CoinPrice& coin : m_feed->prices()) {
        AccessibleNode row;
        row.role = QAccessible::Grouping;
        row.name = CryptoPrices::displayName(coin.id);
        row.children = {AccessibleNode::text(CryptoPrices::formatPrice(coin.price, currency)),
                        AccessibleNode::text(CryptoPrices::formatChange(coin.change))};
        node.children.append(row);
    }
    return node;
}

void CryptoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    const double top = m_title->geometry().bottom() + 8;
    const QRectF area(0, top, width(), height() - top);

    const QString status = statusText();
    // Rows and status line exclude each other; this return matches the early one in describe().
    if (!status.isEmpty()) {
        QFont f = font();
        f.setPixelSize(11);
        painter.setFont(f);
        painter.setPen(secondary);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, status);
        return;
    }

    QFont nameFont = font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::DemiBold);
    QFont priceFont = font();
    priceFont.setPixelSize(12);
    priceFont.setWeight(QFont::Medium);
    QFont changeFont = font();
    changeFont.setPixelSize(10);
    changeFont.setBold(true);
    const QString currency = m_feed->currency();
    double y = area.top();
    for (const CoinPrice& coin : m_feed->prices()) {
        // A row is drawn whole or not at all, with 2 pixels of tolerance at the bottom. With a
        // height of 100 and rows starting at 28, those at 28, 50 and 72 are drawn; the next would
        // run from 94 to 116, past 102.
        if (y + rowHeight > height() + 2)
            break;
        const QRectF row(0, y, width(), rowHeight);
        // Each row is laid out from the right. At a width of 200 the change takes 152 to 200, a
        // price 60 wide takes 84 to 144, and the name gets 0 to 76.
        const QRectF changeRect(row.right() - changeColumn, y, changeColumn, rowHeight);
        const QString price = CryptoPrices::formatPrice(coin.price, currency);
        painter.setFont(priceFont);
        const double priceWidth = QFontMetricsF(priceFont).horizontalAdvance(price);
        const QRectF priceRect(changeRect.left() - 8 - priceWidth, y, priceWidth, rowHeight);
        painter.setPen(text);
        painter.drawText(priceRect, Qt::AlignRight | Qt::AlignVCenter, price);

        painter.setFont(changeFont);
        // The colour follows the unrounded value, so -0.04 is drawn in the down colour as "-0.0%".
        painter.setPen(coin.change >= 0 ? up : down);
        painter.drawText(changeRect, Qt::AlignRight | Qt::AlignVCenter,
                         CryptoPrices::formatChange(coin.change));

        painter.setFont(nameFont);
        painter.setPen(text);
        // The name gives way first: it is elided to what the price leaves, and the width is held
        // at 0 when nothing is left.
        const QRectF nameRect(0, y, std::max(0.0, priceRect.left() - 8), rowHeight);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(CryptoPrices::displayName(coin.id),
                                                            Qt::ElideRight, nameRect.width()));
        y += rowHeight;
    }
}
