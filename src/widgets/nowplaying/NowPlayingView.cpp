/*
 * Draws the now playing widget and turns clicks on it into player commands. The layout comes from
 * parts, worked out from the current size and font; painting, tooltips, accessibility and mouse
 * handling each ask it again, so they agree on where things are. OnScreen reports visibility to
 * onScreenChanged, which retains or releases the service, and the service's signals lead to a
 * repaint or an artwork load. A click is a press that stores a part's rectangle and a release
 * inside that rectangle.
 */
#include "NowPlayingView.h"

#include "ArtworkLoader.h"
#include "NowPlaying.h"
#include "NowPlayingText.h"
#include "OnScreen.h"
#include "chrome/WidgetHost.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {
constexpr double spacing = 12;
constexpr double buttonGap = 18;
constexpr double sideButton = 14;
constexpr double middleButton = 20;
constexpr double cornerRadius = 10;

QFont sized(const QFont& base, double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f = base;
    // Font pixel sizes must be positive whole numbers, so the value is rounded and kept at 1 or
    // more.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}
} // namespace

NowPlayingView::NowPlayingView(WidgetModelPtr model, NowPlaying& service, const Net& gate,
                               QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_service(service)
{
    m_artwork = new ArtworkLoader(gate, this);
    connect(m_artwork, &ArtworkLoader::imageChanged, this, qOverload<>(&QWidget::update));
    // These changes need only a repaint, because paintEvent reads the state afresh; a new artwork
    // address has to start a load as well.
    for (auto signal : {&NowPlaying::titleChanged, &NowPlaying::artistChanged,
                        &NowPlaying::isPlayingChanged, &NowPlaying::playerChanged})
        connect(&m_service, signal, this, qOverload<>(&QWidget::update));
    connect(&m_service, &NowPlaying::artworkURLChanged, this, &NowPlayingView::loadArtwork);
    // Set up after m_artwork exists, because the callback reaches loadArtwork, which uses it.
    m_onScreen =
        std::make_unique<OnScreen>(this, m_model, [this](bool on) { onScreenChanged(on); });
    m_onScreen->start();
}

NowPlayingView::~NowPlayingView()
{
    // Done in the destructor's body, before any member is destroyed, so a last report still finds
    // the service reference and the loader usable.
    m_onScreen.reset();
}

void NowPlayingView::onScreenChanged(bool on)
{
    // A repeated report is ignored, which keeps retain and release paired: on, on, off gives one
    // of each.
    if (on == m_holding)
        return;
    m_holding = on;
    if (on) {
        m_service.retain();
        // Asks at once instead of waiting for artworkURLChanged; the loader skips the call if it
        // already has that picture.
        loadArtwork();
    } else {
        m_service.release();
    }
}

void NowPlayingView::loadArtwork()
{
    // Decoded for the screen's pixels, twice the square where the ratio is unknown.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 2.0;
    // Ratios up to 2 ask for 144 pixels, a ratio of 2.25 for 162 and a ratio of 3 for 216.
    m_artwork->load(m_service.artworkURL(), int(std::ceil(artworkSide * std::max(2.0, ratio))));
}

// Puts a square artwork at the left, centred vertically, and beside it a column of title, artist
// and buttons, centred as one block. In a 300 x 100 widget the artwork is 72 wide at x 0, y 14,
// and the column starts at 84 with a width of 216.
NowPlayingView::Parts NowPlayingView::parts() const
{
    Parts p;
    const QRectF area = QRectF(rect());
    const double side = std::min(artworkSide, area.height());
    p.artwork = QRectF(area.left(), area.center().y() - side / 2, side, side);
    const double left = p.artwork.right() + spacing;
    // A widget too narrow for the artwork and the spacing gets a column of width 0, not a negative
    // one.
    const QRectF column(left, area.top(), std::max(0.0, area.right() - left), area.height());
    // The sizes 14 and 12 and the weight must match the fonts in paintEvent, or the drawn lines no
    // longer fit the space measured here.
    const double titleH = QFontMetricsF(sized(font(), 14, QFont::DemiBold)).height();
    const double artistH = QFontMetricsF(sized(font(), 12)).height();
    const double buttonsH = middleButton + 4;
    // The gaps of 2 and 8 come back below in p.text and buttonsTop; if they differ from this sum,
    // the block sits off centre.
    const double total = titleH + 2 + artistH + 8 + buttonsH;
    const double top = column.center().y() - total / 2;
    p.text = QRectF(column.left(), top, column.width(), titleH + 2 + artistH);
    const double buttonsTop = p.text.bottom() + 8;
    double x = column.left();
    p.previous = QRectF(x, buttonsTop, sideButton + 6, buttonsH);
    // Each button area is 6 wider than its symbol, so 6 comes off the gap and the areas stand 12
    // apart.
    x = p.previous.right() + buttonGap - 6;
    p.playPause = QRectF(x, buttonsTop, middleButton + 6, buttonsH);
    x = p.playPause.right() + buttonGap - 6;
    p.next = QRectF(x, buttonsTop, sideButton + 6, buttonsH);
    return p;
}

QString NowPlayingView::partName(const QPointF& at) const
{
    const Parts p = parts();
    if (p.previous.contains(at))
        return QStringLiteral("Previous track");
    if (p.next.contains(at))
        return QStringLiteral("Next track");
    if (p.playPause.contains(at))
        return m_service.isPlaying() ? QStringLiteral("Pause") : QStringLiteral("Play");
    if (p.artwork.contains(at))
        return QStringLiteral("Open Player");
    return {};
}

AccessibleNode NowPlayingView::describe() const
{
    const NowPlayingState state = m_service.state();
    const Parts p = parts();
    // The button actions capture the service and not the view, so they don't depend on the view
    // still existing, but they do need the service to.
    NowPlaying& service = m_service;
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = NowPlayingText::title(state);
    node.children.append(AccessibleNode::text(NowPlayingText::title(state), p.text));
    node.children.append(AccessibleNode::text(NowPlayingText::subtitle(state), p.text));
    // Asking partName at the part's own centre gives the button the same words as its tooltip.
    node.children.append(AccessibleNode::button(
        partName(p.artwork.center()), [&service] { service.openPlayer(); }, p.artwork));
    node.children.append(AccessibleNode::button(
        partName(p.previous.center()),
        [&service] { service.send(QStringLiteral("previous track")); }, p.previous));
    AccessibleNode playPause = AccessibleNode::button(
        partName(p.playPause.center()), [&service] { service.send(QStringLiteral("playpause")); },
        p.playPause);
    playPause.checkable = true;
    playPause.checked = state.isPlaying;
    node.children.append(playPause);
    node.children.append(AccessibleNode::button(
        partName(p.next.center()), [&service] { service.send(QStringLiteral("next track")); },
        p.next));
    return node;
}

bool NowPlayingView::event(QEvent* event)
{
    // The tooltip depends on the part under the pointer, so it is chosen here by position; away
    // from the parts, one still showing is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString name = partName(help->pos());
        if (name.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), name, this);
        return true;
    }
    return QWidget::event(event);
}

QColor NowPlayingView::secondary() const
{
    QColor c = palette().color(QPalette::WindowText);
    const WidgetHost* host = WidgetHost::of(const_cast<NowPlayingView*>(this));
    // A view without a host is treated as dark and gets the alpha of 0.6.
    c.setAlphaF(!host || host->isDark() ? 0.6f : 0.55f);
    return c;
}

QColor NowPlayingView::accent() const
{
    return palette().color(QPalette::Highlight);
}

void NowPlayingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Parts p = parts();
    const NowPlayingState& state = m_service.state();

    QPainterPath square;
    square.addRoundedRect(p.artwork, cornerRadius, cornerRadius);
    if (!m_artwork->image().isNull()) {
        // The clip has to end with the picture, or the text and buttons drawn later would be cut
        // off by the rounded square.
        painter.save();
        painter.setClipPath(square);
        painter.drawImage(p.artwork, m_artwork->image());
        painter.restore();
    } else {
        QLinearGradient fill(p.artwork.topLeft(), p.artwork.bottomRight());
        QColor a = accent();
        a.setAlphaF(0.5f);
        fill.setColorAt(0, a);
        fill.setColorAt(1, QColor(0xBF, 0x5A, 0xF2, int(0.7 * 255)));
        painter.fillPath(square, fill);
        SymbolFont::draw(painter, p.artwork, NowPlayingText::placeholderSymbol(state.isPlaying),
                         Qt::white, 26);
    }

    const QColor text = palette().color(QPalette::WindowText);
    const QFont titleFont = sized(font(), 14, QFont::DemiBold);
    const QFont artistFont = sized(font(), 12);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF artistMetrics(artistFont);
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(
        QRectF(p.text.left(), p.text.top(), p.text.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        titleMetrics.elidedText(NowPlayingText::title(state), Qt::ElideRight, p.text.width()));
    painter.setFont(artistFont);
    painter.setPen(secondary());
    painter.drawText(
        QRectF(p.text.left(), p.text.top() + titleMetrics.height() + 2, p.text.width(),
               artistMetrics.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        artistMetrics.elidedText(NowPlayingText::subtitle(state), Qt::ElideRight, p.text.width()));

    SymbolFont::draw(painter, p.previous, QStringLiteral("backward.fill"), text, sideButton);
    SymbolFont::draw(painter, p.playPause, NowPlayingText::playPauseSymbol(state.isPlaying), text,
                     middleButton);
    SymbolFont::draw(painter, p.next, QStringLiteral("forward.fill"), text, sideButton);
}

void NowPlayingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Parts p = parts();
    const QPointF at = event->position();
    // Cleared first, so a press that misses the parts leaves no earlier one armed.
    m_pressed = {};
    for (const QRectF& r : {p.artwork, p.previous, p.playPause, p.next}) {
        if (r.contains(at))
            m_pressed = r;
    }
    // A null rectangle means that no part was hit; the base class then normally ignores the press,
    // which lets the parent have it.
    if (m_pressed.isNull())
        return QWidget::mousePressEvent(event);
    event->accept();
}

void NowPlayingView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared before any return, so one press leads to at most one action. Pressing
    // "next" and letting go over "previous" sends nothing.
    const QRectF pressed = m_pressed;
    m_pressed = {};
    if (event->button() != Qt::LeftButton || pressed.isNull() ||
        !pressed.contains(event->position()))
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    const Parts p = parts();
    // The part is recognised by its rectangle in a freshly computed layout. If a resize moved the
    // parts between press and release, no branch matches and no command is sent.
    if (pressed == p.artwork)
        m_service.openPlayer();
    else if (pressed == p.previous)
        m_service.send(QStringLiteral("previous track"));
    else if (pressed == p.playPause)
        m_service.send(QStringLiteral("playpause"));
    else if (pressed == p.next)
        m_service.send(QStringLiteral("next track"));
}
