/*
 * Shows the configured applications as a scrolling grid of icons, with optional names and a dot
 * under running ones, and starts them on a click. The model owns the list: drops and the remove
 * command write to it, and its change signal brings the new list back through reload(). What is
 * read from entry files is cached in m_items, which is emptied when the list changes or the widget
 * is shown again. Cell geometry is not stored; painting, hit testing and accessibility derive it
 * from itemRect() and so agree.
 */
#include "LauncherWidget.h"

#include "AutomationQueue.h"
#include "FileActions.h"
#include "IconCache.h"
#include "LauncherApps.h"
#include "RunningApps.h"
#include "filemanager/ApplicationLaunch.h"
#include "textkinds/ContentLook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
const QString appsKey = QStringLiteral("apps");
constexpr double itemSpacing = 3;
constexpr double dotSize = 4;
constexpr double nameSize = 10;

QString reason(DesktopEntry::State state)
{
    // Without a default case, compilers can warn about a state that is left out; the return after
    // the switch serves values outside the enumeration.
    switch (state) {
    case DesktopEntry::State::ready:
        return {};
    case DesktopEntry::State::missing:
        return QObject::tr("The application's entry is missing");
    case DesktopEntry::State::hidden:
        return QObject::tr("The application's entry is marked as deleted");
    case DesktopEntry::State::notApplication:
        return QObject::tr("Not an application");
    case DesktopEntry::State::noProgram:
        return QObject::tr("The application is not installed");
    }
    return {};
}
} // namespace

LauncherWidget::LauncherWidget(WidgetModelPtr model, QWidget* parent)
    : LauncherWidget(std::move(model), RunningApps::shared(), parent)
{
}

// The index is held by reference and must outlive the widget, whose destructor may still release
// it. The launch and reveal steps are stored as callables, which activate() checks before calling.
LauncherWidget::LauncherWidget(WidgetModelPtr model, RunningApps& running, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_running(running),
      m_launch(&ApplicationLaunch::launchDesktopFile), m_reveal([](const QString& path) {
          FileActions::showInFileManager({QUrl::fromLocalFile(path)}, AutomationQueue::shared());
      })
{
    setAcceptDrops(true);
    connect(m_model.get(), &WidgetModel::configChanged, this, &LauncherWidget::reload);
    connect(m_model.get(), &WidgetModel::isVisibleChanged, this, &LauncherWidget::holdRunning);
    connect(&m_running, &RunningApps::pathsChanged, this, qOverload<>(&QWidget::update));
    // The signals report later changes only, so the initial list is loaded here.
    reload();
}

LauncherWidget::~LauncherWidget()
{
    // Gives back a hold that is still open, keeping retain and release calls paired.
    if (m_holding)
        m_running.release();
}

QStringList LauncherWidget::apps() const
{
    return m_apps;
}

double LauncherWidget::iconSize() const
{
    return m_model->clampedNumber(QStringLiteral("iconSize"), 48, 16, 128);
}

bool LauncherWidget::showsNames() const
{
    return m_model->boolean(QStringLiteral("labels"), false);
}

void LauncherWidget::reload()
{
    const QStringList apps = m_model->list(appsKey);
    // A change to another setting, such as the icon size, keeps the cached entries and saves
    // reading their files again.
    if (apps != m_apps) {
        m_apps = apps;
        m_items.clear();
    }
    // A new list, icon size or name setting can change the content height, so the old offset is
    // clamped again.
    setOffset(m_offset);
    holdRunning();
    update();
}

const LauncherWidget::Item& LauncherWidget::item(const QString& path) const
{
    // Fills the cache on first use, which is why this const method can read files. The returned
    // reference points into m_items: use it at once, as reload(), showEvent() and activate()
    // remove entries.
    auto it = m_items.find(path);
    if (it == m_items.end()) {
        Item fresh;
        fresh.entry = DesktopEntry::read(path, QLocale().name());
        fresh.state = DesktopEntry::stateOf(fresh.entry);
        fresh.trust = LaunchTrust::verdictOf(path);
        it = m_items.insert(path, fresh);
    }
    return *it;
}

DesktopEntry::State LauncherWidget::stateOf(const QString& path) const
{
    return item(path).state;
}

bool LauncherWidget::isTrusted(const QString& path) const
{
    return LaunchTrust::launches(item(path).trust);
}

QString LauncherWidget::toolTip(const QString& path) const
{
    QString tip = displayName(path);
    QString why = reason(stateOf(path));
    // The state's reason takes precedence; the verdict's reason is looked up only for an entry
    // that is ready.
    if (why.isEmpty())
        why = LaunchTrust::reason(item(path).trust);
    if (!why.isEmpty())
        tip += QLatin1Char('\n') + why;
    return tip;
}

QString LauncherWidget::displayName(const QString& path) const
{
    return DesktopEntry::displayName(path, item(path).entry);
}

bool LauncherWidget::isRunning(const QString& path) const
{
    // The configured path may be written differently from the index's, so it is standardised
    // before the lookup.
    return m_running.paths().contains(LauncherApps::standardised(path));
}

void LauncherWidget::holdRunning()
{
    // The index is needed only while dots can be seen, so this must run whenever one of the three
    // conditions may have changed: from reload(), the show and hide events and the model's
    // visibility signal.
    const bool wanted = isVisible() && m_model->isVisible() && !m_apps.isEmpty();
    if (wanted == m_holding)
        return;
    // m_holding records whether this widget has a hold, so repeated calls with the same outcome do
    // not retain or release twice.
    m_holding = wanted;
    if (wanted)
        m_running.retain();
    else
        m_running.release();
}

double LauncherWidget::nameHeight() const
{
    return std::ceil(QFontMetricsF(ContentLook::font(this, nameSize)).height());
}

AdaptiveGrid LauncherWidget::grid() const
{
    AdaptiveGrid g;
    g.width = width();
    g.minimum = iconSize() + 12;
    g.columnGap = 6;
    g.rowGap = 8;
    // At icon size 48 without names a row is 48 + 3 + 4 = 55 high; names add their height and
    // another 3. paintEvent stacks icon, name and dot with the same spacings, so change both
    // together.
    g.rowHeight =
        iconSize() + itemSpacing + (showsNames() ? nameHeight() + itemSpacing : 0) + dotSize;
    return g;
}

QRectF LauncherWidget::itemRect(qsizetype index) const
{
    const AdaptiveGrid g = grid();
    // Rows are centred in the widget while they fit, as a short row of icons should be.
    const double content = g.contentHeight(m_apps.size());
    // A height of 200 with 55 of content gives a top margin of 72.5. Content that overflows starts
    // at 0 and is moved by m_offset instead.
    const double top = content < height() ? (height() - content) / 2 : 0;
    return g.cell(index, m_offset).translated(0, top);
}

qsizetype LauncherWidget::indexAt(QPointF point) const
{
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        if (itemRect(i).contains(point))
            return i;
    }
    // Reached for points in the gaps and margins, and for an empty list.
    return -1;
}

void LauncherWidget::setOffset(double offset)
{
    // Content of 400 in a height of 150 can scroll by 250. The floor of 0 keeps the clamp range
    // valid when everything fits.
    const double most = std::max(0.0, grid().contentHeight(m_apps.size()) - height());
    offset = std::clamp(offset, 0.0, most);
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void LauncherWidget::setDropping(bool dropping)
{
    if (dropping == m_dropping)
        return;
    m_dropping = dropping;
    update();
}

void LauncherWidget::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    target.setRenderHint(QPainter::Antialiasing);
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor accent = ContentLook::accent(this);
    if (m_apps.isEmpty()) {
        target.setFont(ContentLook::font(this, 12));
        target.setPen(ContentLook::secondary(this));
        target.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextWordWrap, emptyText());
    }
    const double icon = iconSize();
    const QFont nameFont = ContentLook::font(this, nameSize);
    const QFontMetricsF metrics(nameFont);
    const qreal ratio = devicePixelRatioF();
    const auto drawItems = [&](QPainter& painter) {
        for (qsizetype i = 0; i < m_apps.size(); ++i) {
            const QRectF cell = itemRect(i);
            // Cells scrolled out of view are skipped before their entry and icon are looked up.
            if (cell.bottom() < 0 || cell.top() > height())
                continue;
            const QString& path = m_apps.at(i);
            const bool ready = stateOf(path) == DesktopEntry::State::ready && isTrusted(path);
            // Entries that a click would not launch are dimmed to 0.35, which also hides the
            // pressed effect.
            painter.setOpacity(ready ? (i == m_pressed ? 0.6 : 1.0) : 0.35);
            const QRectF iconRect(cell.center().x() - icon / 2, cell.top(), icon, icon);
            // The pixmap is requested for the screen's pixel ratio, so it can have more pixels
            // than the logical icon rectangle; drawing its whole rectangle scales it into place.
            const QPixmap pixmap = IconCache::shared()
                                       .icon(QUrl::fromLocalFile(path))
                                       .pixmap(QSize(int(icon), int(icon)), ratio);
            painter.drawPixmap(iconRect, pixmap, QRectF(pixmap.rect()));
            double y = iconRect.bottom() + itemSpacing;
            if (showsNames()) {
                painter.setFont(nameFont);
                painter.setPen(ContentLook::primary(this));
                const QRectF nameRect(cell.left(), y, cell.width(), metrics.height());
                painter.drawText(
                    nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                    metrics.elidedText(displayName(path), Qt::ElideRight, cell.width()));
                y = nameRect.bottom() + itemSpacing;
            }
            // The running dot is drawn at full strength even under a dimmed icon.
            painter.setOpacity(1);
            if (isRunning(path)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(accent);
                painter.drawEllipse(QRectF(cell.center().x() - dotSize / 2, y, dotSize, dotSize));
            }
        }
    };
    // Negative when the content fits, so neither edge fades. The half pixel keeps rounding from
    // leaving a fade at the very end.
    const double most = grid().contentHeight(m_apps.size()) - height();
    ContentLook::paintFaded(this, target, QRectF(rect()), m_offset > 0, m_offset < most - 0.5,
                            drawItems);
    if (m_dropping) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        target.setBrush(Qt::NoBrush);
        target.setPen(QPen(accent, 2));
        target.drawPath(outline);
    }
}

AccessibleNode LauncherWidget::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    if (m_apps.isEmpty()) {
        node.children.append(AccessibleNode::text(emptyText()));
        return node;
    }
    // Describing changes nothing, but the press action built below calls the non-const activate().
    auto* self = const_cast<LauncherWidget*>(this);
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        const QString& path = m_apps.at(i);
        AccessibleNode app = AccessibleNode::button(
            displayName(path),
            [self, i] {
                // The action may run after the list has become shorter, and activate() requires a
                // valid index.
                if (i < self->m_apps.size())
                    self->activate(i);
            },
            itemRect(i).intersected(QRectF(rect())));
        app.description = toolTip(path);
        if (isRunning(path))
            app.value = tr("Running");
        node.children.append(app);
    }
    return node;
}

void LauncherWidget::activate(qsizetype index)
{
    const QString path = m_apps.at(index);
    // Read again at the click: the entry may have been installed or removed meanwhile.
    m_items.remove(path);
    // An entry that is ready but fails isTrusted() is shown in the file manager instead of
    // started. Any other state, or a launch that reports failure, ends in a beep.
    if (stateOf(path) == DesktopEntry::State::ready && !isTrusted(path)) {
        if (m_reveal)
            m_reveal(path);
    } else if (stateOf(path) != DesktopEntry::State::ready || !m_launch || !m_launch(path)) {
        QApplication::beep();
    }
    update();
}

void LauncherWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = indexAt(event->position());
    update();
    // A press beside the items is left unaccepted, so it passes on to the parent widget.
    event->setAccepted(m_pressed >= 0);
}

void LauncherWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before anything else, so the pressed look ends whatever the outcome. The item starts
    // only when the left button is released over the one it was pressed on.
    const qsizetype pressed = std::exchange(m_pressed, -1);
    update();
    if (event->button() == Qt::LeftButton && pressed >= 0 && indexAt(event->position()) == pressed)
        activate(pressed);
}

void LauncherWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    // Touchpads report pixels, which are used directly; a usual wheel notch of 120 scrolls 40
    // pixels.
    const double delta = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 40;
    const double before = m_offset;
    setOffset(m_offset - delta);
    // At either end the offset stays put and the event is passed on, so a surrounding scroll area
    // can take over.
    event->setAccepted(m_offset != before);
}

void LauncherWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const qsizetype index = indexAt(event->pos());
    if (index < 0) {
        event->ignore(); // the widget's own menu
        return;
    }
    // Copied because the menu runs its own event loop, during which m_apps may be replaced.
    const QString path = m_apps.at(index);
    QMenu menu(this);
    QAction* show = menu.addAction(tr("Show in File Manager"));
    QAction* remove = menu.addAction(tr("Remove from Launcher"));
    QAction* chosen = menu.exec(event->globalPos());
    // Dismissing the menu gives a null action, which matches neither branch. Removal reads the
    // model's list anew, so changes made while the menu was open survive.
    if (chosen == show)
        FileActions::showInFileManager({QUrl::fromLocalFile(path)}, AutomationQueue::shared());
    else if (chosen == remove)
        m_model->setList(appsKey, LauncherApps::without(m_model->list(appsKey), path));
}

void LauncherWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is welcomed here; withDropped() picks out the applications at the drop.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropping(true);
}

void LauncherWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void LauncherWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropping(false);
}

void LauncherWidget::dropEvent(QDropEvent* event)
{
    setDropping(false);
    const QStringList now = m_model->list(appsKey);
    const QStringList next = LauncherApps::withDropped(now, event->mimeData()->urls());
    // Nothing is written when the drop adds no application. After a write, m_apps follows through
    // configChanged.
    if (next != now)
        m_model->setList(appsKey, next);
    event->acceptProposedAction();
}

void LauncherWidget::showEvent(QShowEvent* event)
{
    m_items.clear(); // entries may have changed while it was away
    // Qt marks the widget visible before sending this event, so isVisible() is already true here.
    holdRunning();
    QWidget::showEvent(event);
}

void LauncherWidget::hideEvent(QHideEvent* event)
{
    // The widget already counts as hidden at this point, so a hold is released.
    holdRunning();
    QWidget::hideEvent(event);
}

void LauncherWidget::resizeEvent(QResizeEvent*)
{
    // The new size changes the columns and the room to scroll, so the offset is clamped again.
    setOffset(m_offset);
}

bool LauncherWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = indexAt(help->pos());
        // Between items an open tip is hidden, so it does not linger from the last icon.
        if (index < 0) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(help->globalPos(), toolTip(m_apps.at(index)), this);
        return true;
    }
    return QWidget::event(event);
}
