/*
 * Shows files as a grid of tiles or a list of rows, all painted by hand into a scrolling viewport.
 * relayout() turns the look, the font and the viewport width into m_layout and the scroll range.
 * Painting, hit tests and the accessibility tree take their rectangles from m_layout, in content
 * coordinates that the scroll bar's value shifts into the viewport. Thumbnails are requested while
 * painting, and each result asks for another paint. Pointer and drop events leave as signals; the
 * view changes neither the selection nor the files itself.
 */
#include "ZoneFileView.h"

#include "IconCache.h"
#include "PanelDrag.h"
#include "ThumbnailLoader.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
QFont sized(QFont font, double pixels, QFont::Weight weight)
{
    font.setPointSizeF(FontDesign::pointSizeFor(pixels));
    font.setWeight(weight);
    return font;
}

// Lines of `text` wrapped into `width`, at most `maxLines`; whether it all fitted.
bool wrap(const QString& text, const QFont& font, double width, int maxLines, QStringList& lines)
{
    lines.clear();
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // Words stay whole where they can, but a name without spaces may break anywhere instead of
    // running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The limit is tested only once a further line exists, so text of exactly `maxLines` lines
        // still counts as fitting. On failure `lines` holds the first `maxLines` lines.
        if (lines.size() == maxLines) {
            layout.endLayout();
            return false;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return true;
}
} // namespace

// Both caches are bounded by number of entries, since every insert uses the default cost of 1.
ZoneFileView::ZoneFileView(ThumbnailLoader& thumbnails, QWidget* parent)
    : QAbstractScrollArea(parent), DescribedView(this, viewport()), m_thumbnails(thumbnails),
      m_thumbs(ThumbnailLoader::capacity), m_failed(ThumbnailLoader::capacity)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel and keys only: the zone shows no scroll indicators.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    // Without tracking, move events come only while a button is held, which is all that starting a
    // drag needs.
    viewport()->setMouseTracking(false);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    verticalScrollBar()->setSingleStep(20);
}

ZoneFileView::~ZoneFileView() = default;

void ZoneFileView::setFiles(const QList<FileEntry>& files)
{
    if (files == m_files)
        return;
    m_files = files;
    // m_built gathers the paths whose icons were painted since the list last changed.
    m_built.clear();
    relayout();
    viewport()->update();
}

void ZoneFileView::setSelection(const QSet<QString>& paths)
{
    if (paths == m_selection)
        return;
    m_selection = paths;
    viewport()->update();
}

void ZoneFileView::setLook(const Look& look)
{
    if (look == m_look)
        return;
    m_look = look;
    // Labels are kept by text and width, not by font, so wraps made for the old label size would
    // otherwise be reused.
    m_labels.clear();
    relayout();
    viewport()->update();
}

void ZoneFileView::setEmptyState(const ZoneViewRules::EmptyState& state)
{
    if (state == m_empty)
        return;
    m_empty = state;
    // The empty state is painted only when there are no files, so with files present a repaint
    // would show nothing new.
    if (m_files.isEmpty())
        viewport()->update();
}

QFont ZoneFileView::labelFont() const
{
    return sized(font(), m_look.list ? 12 : m_look.labelSize, QFont::Medium);
}

QColor ZoneFileView::primary() const
{
    return palette().color(QPalette::WindowText);
}
QColor ZoneFileView::secondary() const
{
    return palette().color(QPalette::PlaceholderText);
}

ZoneItemLayout ZoneFileView::itemLayout() const
{
    return m_layout;
}

// Must run after any change to the files, the look or the viewport size; otherwise painting and
// hit tests would use old rectangles.
void ZoneFileView::relayout()
{
    const double width = viewport()->width();
    const QFontMetricsF metrics(labelFont());
    m_layout = m_look.list
                   ? ZoneItemLayout::list(width, metrics.height())
                   : ZoneItemLayout::grid(width, m_look.iconSize, m_look.spacing, metrics.height());
    // Rounded up so that the last fraction of a pixel can still be scrolled to.
    const int content = int(std::ceil(m_layout.contentHeight(int(m_files.size()))));
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content 900 high in a viewport of 300 gives a range of 0 to 600. Setting the range also
    // pulls a value beyond the new end back into it.
    bar->setRange(0, m_files.isEmpty() ? 0 : std::max(0, content - viewport()->height()));
}

void ZoneFileView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ZoneFileView::scrollContentsBy(int, int)
{
    // No pixels are shifted here; paintEvent() reads the new scroll value and draws the items at
    // their new places.
    viewport()->update();
}

QRect ZoneFileView::itemRect(int index) const
{
    // From content to viewport coordinates. The rectangle is rounded outwards, so it covers the
    // item's fractional edges.
    return m_layout.itemRect(index).translated(0, -verticalScrollBar()->value()).toAlignedRect();
}

int ZoneFileView::indexAt(const QPoint& p) const
{
    // The reverse shift of itemRect(): a point at y 10 with the view scrolled by 200 is looked up
    // at content y 210. Callers take a negative result to mean the background.
    return m_layout.indexAt(QPointF(p.x(), p.y() + verticalScrollBar()->value()),
                            int(m_files.size()));
}

void ZoneFileView::ensureVisible(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    // Scrolls by the least that shows the item with its padding, and not at all when it is in view
    // already. With padding 8, an item from 500 to 600 and a viewport of 300 at scroll 0, the
    // value becomes 600 + 8 - 300 = 308.
    const QRectF r = m_layout.itemRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (r.top() - m_layout.padding < bar->value())
        bar->setValue(int(r.top() - m_layout.padding));
    else if (r.bottom() + m_layout.padding > bar->value() + viewport()->height())
        bar->setValue(int(std::ceil(r.bottom() + m_layout.padding - viewport()->height())));
}

// ---- painting ----

void ZoneFileView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_files.isEmpty()) {
        paintEmptyState(painter);
        return;
    }
    const int offset = verticalScrollBar()->value();
    const QRect dirty = event->rect();
    // Only items touched by the dirty area are painted. QRect::bottom() is the last row inside the
    // rectangle, so 1 is added to get the edge below it.
    const auto [first, end] = m_layout.visibleRange(
        dirty.top() + offset, dirty.bottom() + 1 + offset, int(m_files.size()));
    // From here on the painter works in content coordinates, so the loop takes m_layout's
    // rectangles and not those of the view's itemRect(), which are already shifted.
    painter.translate(0, -offset);
    for (int i = first; i < end; ++i) {
        const QRectF rect = m_layout.itemRect(i);
        if (m_look.list)
            paintRow(painter, m_files[i], rect);
        else
            paintTile(painter, m_files[i], rect);
    }
}

// Looks for a thumbnail in m_thumbs, then in the loader. If neither has one, it starts a request
// at most once and draws the file's icon for now; the same icon stays if the thumbnail fails.
void ZoneFileView::paintIcon(QPainter& painter, const FileEntry& entry, const QRectF& square)
{
    const double size = square.width();
    m_built.insert(entry.path());
    if (ZoneViewRules::wantsThumbnail(entry.name)) {
        // The modification time and size are part of the key, so a changed file or a new icon size
        // is looked up afresh, and an earlier failure does not count against it.
        const QString key = IconCache::thumbnailKey(entry.path(), entry.modified, size);
        std::optional<QImage> thumb;
        if (const QImage* hit = m_thumbs.object(key)) {
            thumb = *hit;
        } else if (auto cached = m_thumbnails.cached(entry, size)) {
            thumb = *cached;
            // The cache owns the new image and may evict it later. `thumb` is a copy of its own
            // that shares the pixels, so this paint does not depend on the cache entry.
            m_thumbs.insert(key, new QImage(*cached));
        } else if (!m_failed.contains(key) && !m_pending.contains(key)) {
            // Set before the request, so repaints made while the job runs do not ask again, and
            // the callback finds the key to remove.
            m_pending.insert(key);
            ++m_thumbnailRequests;
            // The view is also the context: once it is gone nothing is delivered, so the captured
            // `this` is not used after its lifetime.
            m_thumbnails.request(entry, size, this,
                                 [this, key](const std::optional<QImage>& image) {
                                     // The key stops being pending whatever the outcome. A failure
                                     // is noted in m_failed, which keeps the repaint below from
                                     // asking for the same thumbnail again at once.
                                     m_pending.remove(key);
                                     if (image)
                                         m_thumbs.insert(key, new QImage(*image));
                                     else
                                         m_failed.insert(key, new bool(true));
                                     viewport()->update();
                                 });
        }
        if (thumb) {
            // The proportions are kept and the result is centred: an image of 256 by 128 in a
            // square of 64 is drawn 64 by 32, with 16 free above and below.
            const QSizeF fitted = QSizeF(thumb->size()).scaled(square.size(), Qt::KeepAspectRatio);
            const QRectF target(square.center() - QPointF(fitted.width(), fitted.height()) / 2,
                                fitted);
            QPainterPath clip;
            clip.addRoundedRect(target, 4, 4);
            // The painter is shared by all items, so the clip must be undone or it would cut off
            // the label and the items after this one.
            painter.save();
            painter.setClipPath(clip, Qt::IntersectClip);
            painter.drawImage(target, *thumb);
            painter.restore();
            return;
        }
    }
    const QIcon icon = IconCache::shared().icon(entry.url);
    const int side = int(std::round(size));
    const QPixmap pixmap = icon.pixmap(QSize(side, side), devicePixelRatioF());
    const QSizeF fitted =
        QSizeF(pixmap.deviceIndependentSize()).scaled(square.size(), Qt::KeepAspectRatio);
    // The target is in logical units but the source rectangle is in device pixels: at a ratio of
    // 2, a pixmap 48 wide has a source 96 wide.
    painter.drawPixmap(
        QRectF(square.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), pixmap,
        QRectF(pixmap.rect()));
}

QStringList ZoneFileView::tileLabelLines(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    if (wrap(text, font, width, 2, lines))
        return lines;
    // Too long for two lines: keep the start and the end, drop the middle.
    int low = 1;
    // Binary search for the fewest characters to remove. For 40 characters it first removes 20 and
    // keeps 10 at each end; if that fits it tries 1 to 19, otherwise 21 to 39. An odd number kept
    // gives the extra character to the start.
    int high = int(text.size()) - 1;
    // The fallback when no shortened text fits in two lines: a single line elided to the width.
    QStringList best{QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, width)};
    while (low <= high) {
        const int removed = (low + high) / 2;
        const int keep = int(text.size()) - removed;
        const int head = (keep + 1) / 2;
        const QString candidate = text.left(head) + u'…' + text.right(keep - head);
        QStringList attempt;
        if (wrap(candidate, font, width, 2, attempt)) {
            // After a fit only smaller removals are tried, so a later fit always keeps more of the
            // name and may replace this one.
            best = attempt;
            high = removed - 1;
        } else {
            low = removed + 1;
        }
    }
    return best;
}

QStringList ZoneFileView::cachedLabel(const FileEntry& entry, double width)
{
    const QString text = ZoneViewRules::displayName(entry, m_look.hideExtensions);
    // The separator keeps the end of the name apart from the digits of the width; without it "a1"
    // at 20 and "a" at 120 would share a key.
    const QString key = text + u'\x1f' + QString::number(width);
    if (const QStringList* hit = m_labels.object(key))
        return *hit;
    const QStringList lines = tileLabelLines(text, labelFont(), width);
    m_labels.insert(key, new QStringList(lines));
    return lines;
}

void ZoneFileView::paintTile(QPainter& painter, const FileEntry& entry, const QRectF& rect)
{
    const bool selected = m_selection.contains(entry.path());
    const bool dropHere = m_dropOnItem && *m_dropOnItem == entry.path();
    const QColor accent = m_look.accent;
    // The icon and label keep 4 pixels from the tile's edge, while the selection behind them fills
    // the whole tile.
    const QRectF inner = rect.adjusted(4, 4, -4, -4);
    if (selected) {
        QColor fill = accent;
        fill.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, 8, 8);
    }
    const double icon = m_look.iconSize;
    paintIcon(painter, entry, QRectF(inner.center().x() - icon / 2, inner.top(), icon, icon));

    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    // Kept at 1 or more, so a very narrow tile still gives the text layout a positive width.
    const double textWidth = std::max(1.0, inner.width() - 6);
    const QStringList lines = cachedLabel(entry, textWidth);
    double y = inner.top() + icon + 3;
    painter.setFont(font);
    if (selected) {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The backing hugs the text: as wide as the widest line plus 3 pixels on each side, and as
        // high as the lines really used. It has to be drawn before the text.
        const QRectF back(inner.center().x() - widest / 2 - 3, y, widest + 6,
                          lines.size() * metrics.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(back, 4, 4);
    }
    painter.setPen(selected ? QColor(Qt::white) : primary());
    for (const QString& line : lines) {
        painter.drawText(QRectF(inner.left() + 3, y, textWidth, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += metrics.height();
    }

    if (dropHere) {
        if (ZoneViewRules::isRealFolder(entry)) {
            QColor fill = accent;
            // This frame is painted last, over the icon and label, so the fill must be translucent
            // for them to show through.
            fill.setAlphaF(0.2f);
            painter.setBrush(fill);
            painter.setPen(QPen(accent, 2));
            painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
        } else {
            // Other items get a bar 3 pixels wide that lies just left of the tile's rectangle, in
            // the space between tiles.
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawRoundedRect(QRectF(rect.left() - 3, rect.top() + 4, 3, rect.height() - 8),
                                    1.5, 1.5);
        }
    }
}

// Gives the age in the largest unit that fits at least once, rounded down: 5400 seconds is "1 hr
// ago" and 10 days is "1 wk ago". A time after `now` reads "in 2 days".
QString ZoneFileView::relativeDate(const QDateTime& modified, const QDateTime& now)
{
    const qint64 seconds = modified.secsTo(now);
    const qint64 magnitude = std::abs(seconds);
    struct Unit {
        qint64 seconds;
        const char* one;
        const char* many;
    };
    // The order from largest to smallest matters, because the first unit that fits is taken.
    // Months count 30 days and years 365, so 364 days is "12 mo".
    static const Unit units[] = {{365 * 86400, "yr", "yr"}, {30 * 86400, "mo", "mo"},
                                 {7 * 86400, "wk", "wk"},   {86400, "day", "days"},
                                 {3600, "hr", "hr"},        {60, "min", "min"},
                                 {1, "sec", "sec"}};
    if (magnitude < 1)
        return u"now"_qs;
    for (const Unit& unit : units) {
        if (magnitude >= unit.seconds) {
            const qint64 n = magnitude / unit.seconds;
            const QString amount =
                QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? unit.one : unit.many);
            return seconds >= 0 ? amount + u" ago"_qs : u"in "_qs + amount;
        }
    }
    return u"now"_qs;
}

// Lists every file, including those scrolled out of view, so the tree follows the whole folder and
// not just what is painted.
AccessibleNode ZoneFileView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::List;
    if (m_files.isEmpty() && !m_empty.text.isEmpty())
        node.children.append(AccessibleNode::text(m_empty.text));
    // itemRect() is relative to the viewport, while the rectangles given out here are relative to
    // the whole view.
    const QPoint offset = viewport()->geometry().topLeft();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The keys move a single selection: that file is where the keyboard is.
    const bool keyboard = m_selection.size() == 1 && isActiveWindow();
    for (int i = 0; i < int(m_files.size()); ++i) {
        const FileEntry& entry = m_files.at(i);
        AccessibleNode item;
        item.role = QAccessible::ListItem;
        item.name = ZoneViewRules::displayName(entry, m_look.hideExtensions);
        // The same condition as in paintRow(), so the description has a date just where a row
        // shows one.
        if (m_look.list && entry.modified != FileEntry::distantPast())
            item.description = relativeDate(entry.modified, now);
        item.selectable = true;
        item.selected = m_selection.contains(entry.path());
        item.focused = keyboard && item.selected;
        // Cut to the view's own area, which leaves an item scrolled out of sight with an empty
        // rectangle.
        item.rect = QRectF(itemRect(i).translated(offset)).intersected(QRectF(rect()));
        node.children.append(item);
    }
    return node;
}

void ZoneFileView::paintRow(QPainter& painter, const FileEntry& entry, const QRectF& rect)
{
    const bool selected = m_selection.contains(entry.path());
    const bool dropHere = m_dropOnItem && *m_dropOnItem == entry.path();
    const QColor accent = m_look.accent;
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(rect, 6, 6);
    }
    const QRectF inner = rect.adjusted(6, 4, -6, -4);
    // Rows use a fixed icon of 18 pixels, centred on the row's height, whatever the look's icon
    // size is.
    paintIcon(painter, entry, QRectF(inner.left(), inner.center().y() - 9, 18, 18));

    const QFont dateFont = sized(font(), 10, QFont::Normal);
    // A file without a date gets an empty text of width 0, which leaves its room to the name.
    const QString date = entry.modified == FileEntry::distantPast()
                             ? QString()
                             : relativeDate(entry.modified, QDateTime::currentDateTimeUtc());
    const double dateWidth = QFontMetricsF(dateFont).horizontalAdvance(date);
    QColor dateColour = selected ? QColor(255, 255, 255, 204) : secondary();
    painter.setFont(dateFont);
    painter.setPen(dateColour);
    painter.drawText(QRectF(inner.right() - dateWidth, inner.top(), dateWidth, inner.height()),
                     Qt::AlignRight | Qt::AlignVCenter, date);

    const QFont nameFont = labelFont();
    const double nameLeft = inner.left() + 18 + 8;
    // The date is measured first and the name gets the rest. With the inner area from 6 to 294 and
    // a date 50 wide, the name starts at 32 and has 294 - 50 - 8 - 32 = 204. In a very narrow row
    // this would go negative, hence the lower bound of 0.
    const double nameWidth = std::max(0.0, inner.right() - dateWidth - 8 - nameLeft);
    const QString name = QFontMetricsF(nameFont).elidedText(
        ZoneViewRules::displayName(entry, m_look.hideExtensions), Qt::ElideMiddle, nameWidth);
    painter.setFont(nameFont);
    painter.setPen(selected ? QColor(Qt::white) : primary());
    painter.drawText(QRectF(nameLeft, inner.top(), nameWidth, inner.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, name);

    if (dropHere) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(rect.left(), rect.top() - 2, rect.width(), 2), 1, 1);
    }
}

void ZoneFileView::paintEmptyState(QPainter& painter)
{
    if (m_empty.text.isEmpty())
        return; // not listed yet
    const QRectF area = QRectF(viewport()->rect()).adjusted(12, 0, -12, 0);
    const QFont textFont = sized(font(), 11, QFont::Normal);
    const QFontMetricsF metrics(textFont);
    // The height of 1000 only gives the wrapped text room to grow; the rectangle returned has the
    // height it really needs.
    const QRectF textBounds = metrics.boundingRect(
        QRectF(0, 0, area.width(), 1000), Qt::AlignHCenter | Qt::TextWordWrap, m_empty.text);
    const double symbol = 22;
    const double total = symbol + 6 + textBounds.height();
    // Symbol, gap and text are centred as one block: text 30 high makes 22 + 6 + 30 = 58, which
    // starts 29 above the middle.
    double y = area.center().y() - total / 2;
    const QColor colour = secondary();
    SymbolFont::draw(painter, QRectF(area.left(), y, area.width(), symbol), m_empty.symbol, colour,
                     symbol);
    y += symbol + 6;
    painter.setFont(textFont);
    painter.setPen(colour);
    painter.drawText(QRectF(area.left(), y, area.width(), textBounds.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_empty.text);
}

// ---- pointer ----

bool ZoneFileView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        // The tip shows the entry's name in full, even where the label is shortened or hides the
        // extension. Passing the item's rectangle makes the tip go away when the pointer leaves
        // the item.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_files[index].name, viewport(), itemRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ZoneFileView::mousePressEvent(QMouseEvent* event)
{
    m_pressPath.reset();
    if (event->button() != Qt::LeftButton) {
        // Other buttons are passed on to the parent.
        event->ignore();
        return;
    }
    const int index = indexAt(event->position().toPoint());
    if (index < 0) {
        Q_EMIT backgroundClicked();
        return;
    }
    // Kept as a path and not as an index, because setFiles() may reorder or shorten the list while
    // the button is held.
    m_pressPath = m_files[index].path();
    m_pressPos = event->position().toPoint();
    // The first click of a double click selects too.
    Q_EMIT clicked(m_files[index], event->modifiers());
}

void ZoneFileView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPath || !(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, a move of 6 across and 5 down counts as 11 and starts the drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Taking the path out also clears it, so one press starts at most one drag.
    const QString pressed = *std::exchange(m_pressPath, std::nullopt);
    const auto found = std::find_if(m_files.cbegin(), m_files.cend(),
                                    [&](const FileEntry& e) { return e.path() == pressed; });
    if (found == m_files.cend())
        return; // the pressed file went away: carrying a neighbour would move the wrong file
    // One file per drag, whatever else is selected: the receiver decides what happens to it.
    const FileEntry entry = *found;
    // `entry` is a copy because the list may be replaced while the drag runs, which would leave
    // `found` dangling.
    auto* drag = new QDrag(this);
    drag->setMimeData(ZoneViewRules::dragMimeData({entry.url}));
    // Sent before the drag begins, while receivers can still look at its data or add to it.
    Q_EMIT dragStarting(drag->mimeData());
    // Held between 32 and 64: an icon size of 16 gives 32, 48 stays 48 and 128 gives 64. Half of
    // it puts the pointer at the picture's centre.
    const int side = int(std::min(64.0, std::max(32.0, m_look.iconSize)));
    drag->setPixmap(
        IconCache::shared().icon(entry.url).pixmap(QSize(side, side), devicePixelRatioF()));
    drag->setHotSpot(QPoint(side / 2, side / 2));
    PanelDrag::exec(drag, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

void ZoneFileView::mouseReleaseEvent(QMouseEvent*)
{
    m_pressPath.reset();
}

// Qt sends the second press of a double click here and not to mousePressEvent(), so m_pressPath
// stays empty and that press can't start a drag.
void ZoneFileView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        Q_EMIT doubleClicked(m_files[index]);
}

void ZoneFileView::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = indexAt(event->pos());
    if (index >= 0)
        Q_EMIT menuRequested(m_files[index], event->globalPos());
    else
        Q_EMIT backgroundMenuRequested(event->globalPos());
}

// ---- drops ----

void ZoneFileView::setDropOnItem(std::optional<QString> path)
{
    // Move events come in quick succession, so the view is repainted only when the marked item
    // changes.
    if (path == m_dropOnItem)
        return;
    m_dropOnItem = std::move(path);
    viewport()->update();
}

void ZoneFileView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without usable files is refused on entry, before dragOverChanged(true) is sent. An
    // accepted one is followed by dragOverChanged(false) from the leave or the drop.
    if (ZoneViewRules::droppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT dragOverChanged(true);
}

void ZoneFileView::dragMoveEvent(QDragMoveEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    setDropOnItem(index >= 0 ? std::optional<QString>(m_files[index].path()) : std::nullopt);
    // Over an item a move is preferred when the source allows it; over the background the action
    // the source proposed stands.
    if (index >= 0 && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void ZoneFileView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropOnItem(std::nullopt);
    Q_EMIT dragOverChanged(false);
}

void ZoneFileView::dropEvent(QDropEvent* event)
{
    // The mark and the drag-over state are cleared before any early return, because a drop is not
    // followed by a leave event and they would otherwise stay on.
    setDropOnItem(std::nullopt);
    Q_EMIT dragOverChanged(false);
    const QList<QUrl> urls = ZoneViewRules::droppedFiles(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    const int index = indexAt(event->position().toPoint());
    // The controller moves or copies the files itself. The source is told "copy" whenever it
    // allows it, so no source ever removes a file it takes for moved (a copy across disks
    // leaves the original in place).
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    if (index >= 0) {
        // Copied because a receiver of the signal may cause m_files to be replaced.
        const FileEntry entry = m_files[index];
        const QList<QUrl> rest = ZoneViewRules::withoutEntry(urls, entry);
        // When nothing is left to drop on this entry no signal is sent, and the return keeps the
        // drop from being reported as one on the background.
        if (!rest.isEmpty())
            Q_EMIT droppedOnItem(entry, rest);
        return;
    }
    Q_EMIT droppedOnBackground(urls);
}
