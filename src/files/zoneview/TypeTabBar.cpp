/*
 * Lays out, paints and hit-tests a row of rounded pills. Their positions are not stored:
 * pillRect() works them out from the font, the titles and m_scroll on each call, so painting and
 * clicks agree. The setters return early when nothing changed and otherwise ask for a repaint. A
 * click only emits tabChosen; the highlight moves once setTab() is called. clampScroll() runs
 * after the pills, the width or the wheel position change, which keeps m_scroll within the
 * overflow.
 */
#include "TypeTabBar.h"

#include "FileClassification.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double gap = 4;
constexpr double outerH = 10;
constexpr double outerV = 5;
constexpr double padH = 8;
constexpr double padV = 3;
constexpr double symbolSize = 11;
constexpr double symbolGap = 4;
} // namespace

TypeTabBar::TypeTabBar(QWidget* parent) : QWidget(parent)
{
    m_pills = pillsFor({});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<TypeTabBar::Pill> TypeTabBar::pillsFor(const QList<FileKind>& kinds)
{
    // "All" carries no kind, which equals the empty m_tab the bar starts with, so it is
    // highlighted until setTab() names a kind.
    QList<Pill> pills{{std::nullopt, u"All"_qs, u"square.grid.2x2"_qs}};
    for (FileKind kind : kinds)
        pills << Pill{kind, FileClassification::title(kind), FileClassification::symbol(kind)};
    return pills;
}

void TypeTabBar::setKinds(const QList<FileKind>& kinds)
{
    const QList<Pill> pills = pillsFor(kinds);
    if (pills == m_pills)
        return;
    m_pills = pills;
    // Fewer or shorter pills may leave the old scroll position past the new end.
    clampScroll();
    update();
}

void TypeTabBar::setTab(std::optional<FileKind> tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    update();
}

void TypeTabBar::setAccent(const QColor& accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

QFont TypeTabBar::pillFont() const
{
    QFont f = font();
    f.setPointSizeF(FontDesign::pointSizeFor(10));
    f.setWeight(QFont::DemiBold);
    return f;
}

double TypeTabBar::pillWidth(const Pill& pill) const
{
    // These parts must match the offsets paintEvent() uses, or titles would be cut off or sit
    // off-centre.
    return padH + symbolSize + symbolGap + QFontMetricsF(pillFont()).horizontalAdvance(pill.title) +
           padH;
}

double TypeTabBar::contentWidth() const
{
    double w = 2 * outerH;
    for (const Pill& pill : m_pills)
        w += pillWidth(pill);
    return w + gap * std::max<qsizetype>(0, m_pills.size() - 1);
}

// `index` is not checked and must name an existing pill.
QRectF TypeTabBar::pillRect(int index) const
{
    const double h = QFontMetricsF(pillFont()).height() + 2 * padV;
    double x = outerH - m_scroll;
    for (int i = 0; i < index; ++i)
        x += pillWidth(m_pills[i]) + gap;
    return {x, outerV, pillWidth(m_pills[index]), h};
}

QSize TypeTabBar::sizeHint() const
{
    const double h = QFontMetricsF(pillFont()).height() + 2 * padV + 2 * outerV;
    return {int(std::ceil(contentWidth())), int(std::ceil(h))};
}

void TypeTabBar::clampScroll()
{
    // Content 500 wide in a bar of 300 can scroll from 0 to 200; content that fits has an upper
    // bound of 0.
    m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, contentWidth() - width()));
}

void TypeTabBar::resizeEvent(QResizeEvent*)
{
    clampScroll();
}

void TypeTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor accent = m_accent.isValid() ? m_accent : palette().color(QPalette::Highlight);
    const QFont font = pillFont();
    for (int i = 0; i < m_pills.size(); ++i) {
        const Pill& pill = m_pills[i];
        const QRectF r = pillRect(i);
        if (r.right() < 0 || r.left() > width())
            continue;
        const bool selected = pill.kind == m_tab;
        QColor fill = selected ? accent : primary;
        if (!selected)
            fill.setAlphaF(0.08f);
        const QColor text = selected ? QColor(Qt::white) : primary;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        SymbolFont::draw(painter, QRectF(r.left() + padH, r.top(), symbolSize, r.height()),
                         pill.symbol, text, symbolSize);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(QRectF(r.left() + padH + symbolSize + symbolGap, r.top(),
                                r.width() - 2 * padH - symbolSize - symbolGap, r.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, pill.title);
    }
}

void TypeTabBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    for (int i = 0; i < m_pills.size(); ++i) {
        // The gaps and margins belong to no pill, so a click there emits nothing.
        if (pillRect(i).contains(event->position())) {
            Q_EMIT tabChosen(m_pills[i].kind);
            return;
        }
    }
}

void TypeTabBar::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Sideways movement wins over vertical. A step of 120 moves the pills by 30 pixels, and a
    // positive one goes back towards the start.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    const double before = m_scroll;
    m_scroll -= step / 4.0;
    clampScroll();
    if (m_scroll != before)
        update();
    // At either end nothing moves, and the event is left unaccepted so that a parent can use it.
    event->setAccepted(m_scroll != before);
}
