/*
 * Paints a scrollable grid of tiles itself and runs one script at a time through a replaceable
 * runner. The names are read from the model whenever they are needed, and tileRect() turns an
 * index into a place, so painting, clicks and the accessible description agree on where a tile is.
 * run() records the name in m_runningName and starts the spinner, whose value changes repaint the
 * view; the runner's callback undoes both.
 */
#include "ShortcutsView.h"

#include "Catalogue.h"
#include "Shortcuts.h"
#include "chrome/WidgetTitle.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ShortcutsView::ShortcutsView(WidgetModelPtr model, Runner runner, QWidget* parent, QString folder)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_runner(std::move(runner)),
      m_folder(folder.isEmpty() ? Shortcuts::folder() : std::move(folder))
{
    if (!m_runner) {
        // The shared runner is fetched inside the lambda, at each run, not when the view is built.
        m_runner = [](const ProgramCall& call, double timeout, QObject* context,
                      std::function<void(const ShellResult&)> done) {
            CommandRunner::shared().run(call, timeout, context, std::move(done));
        };
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_title = new WidgetTitle(m_model->title(), Catalogue::kindSymbol(m_model->kind()), this);
    column->addWidget(m_title);
    // The stretch holds the title at the top and leaves the rest of the widget free for
    // paintEvent().
    column->addStretch();
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] {
        m_title->setText(m_model->title());
        // A shorter list may leave the old offset past the end. With 174 of content, a height of
        // 150 and the grid starting at 30, 120 is visible and the offset may reach 54.
        m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, contentHeight() - height() + gridTop()));
        update();
    });
    // Turns only while a shortcut runs.
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(900);
    // A loop count of -1 repeats the turn until stop() is called.
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
}

QStringList ShortcutsView::names() const
{
    return m_model->list(QStringLiteral("shortcuts"));
}

// n tiles need n * 96 + (n - 1) * 6, which is why one spacing is added on top before dividing: 300
// gives 306 / 102 = 3 columns, 299 gives 2. The minimum of 1 also protects the callers, which
// divide by the result.
int ShortcutsView::columnsFor(double width)
{
    return std::max(1, int(std::floor((width + spacing) / (minimumTileWidth + spacing))));
}

// QRect::bottom() is the last row inside the title, so a title 20 high at the top edge gives 19 +
// 8 = 27.
double ShortcutsView::gridTop() const
{
    return m_title->geometry().bottom() + 8;
}

double ShortcutsView::contentHeight() const
{
    const int count = int(names().size());
    const int columns = columnsFor(width());
    // Rounds up: 7 names in 3 columns make 9 / 3 = 3 rows, 174 high with the two gaps. An empty
    // list gives 0 rows, and the max below keeps its height at 0.
    const int rows = (count + columns - 1) / columns;
    return rows * tileHeight + std::max(0, rows - 1) * spacing;
}

// Tiles widen to fill the row: a width of 320 gives 3 columns of (320 - 12) / 3, about 102.7 each.
// Index 4 is then row 1, column 1. The scroll offset is already taken off, so a tile may lie above
// the grid or below the widget.
QRectF ShortcutsView::tileRect(int index) const
{
    const int columns = columnsFor(width());
    const double tileWidth = (width() - (columns - 1) * spacing) / columns;
    const int row = index / columns;
    const int col = index % columns;
    return {col * (tileWidth + spacing), gridTop() + row * (tileHeight + spacing) - m_scroll,
            tileWidth, tileHeight};
}

std::optional<int> ShortcutsView::tileAt(QPointF point) const
{
    // Scrolled tiles reach up behind the title, where they are not painted, so they must not be
    // hit there either.
    if (point.y() < gridTop())
        return std::nullopt;
    const int count = int(names().size());
    for (int i = 0; i < count; ++i) {
        if (tileRect(i).contains(point))
            return i;
    }
    return std::nullopt;
}

void ShortcutsView::run(const QString& name)
{
    // One run at a time, as the tile shows one spinner.
    if (m_runningName)
        return;
    // Without a call for this name nothing has been marked as running yet, so the next click works
    // as usual.
    const auto call = Shortcuts::call(m_folder, name);
    if (!call)
        return;
    // Marked before the runner is called, so a runner that answers at once finds the state to
    // clear. Until the callback comes, every further run is refused, so a runner must call it
    // whatever the result.
    m_runningName = name;
    m_spinner->start();
    update();
    // The callback may come after the view is gone; the guarded pointer is then null.
    const QPointer<ShortcutsView> self(this);
    m_runner(*call, timeout, this, [self](const ShellResult&) {
        if (!self)
            return;
        self->m_runningName.reset();
        self->m_spinner->stop();
        self->update();
    });
}

QString ShortcutsView::emptyText()
{
    return tr("Pick shortcuts in Configure…");
}

AccessibleNode ShortcutsView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_model->title();
    const QStringList shortcuts = names();
    if (shortcuts.isEmpty()) {
        node.children.append(AccessibleNode::text(emptyText()));
        return node;
    }
    // The description is const but its buttons must call run(), which is not. Each button keeps
    // its own copy of the name, so a later change of the list does not redirect it.
    auto* self = const_cast<ShortcutsView*>(this);
    const QRectF shown(0, gridTop(), width(), height() - gridTop());
    for (int i = 0; i < shortcuts.size(); ++i) {
        const QString name = shortcuts.at(i);
        // A tile scrolled out of sight is still listed, with an empty rectangle; a partly visible
        // one gets only its visible part.
        AccessibleNode tile = AccessibleNode::button(
            name.simplified(), [self, name] { self->run(name); },
            tileRect(i).intersected(shown));
        if (m_runningName == name)
            tile.value = tr("Running");
        node.children.append(tile);
    }
    return node;
}

void ShortcutsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const auto index = tileAt(event->position()))
            run(names().at(*index));
    }
    QWidget::mouseReleaseEvent(event);
}

void ShortcutsView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units and moves the grid by 30. With room for 54, two notches down
    // stop at 30 and then 54.
    const double room = std::max(0.0, contentHeight() - (height() - gridTop()));
    const double next = std::clamp(m_scroll - event->angleDelta().y() / 4.0, 0.0, room);
    if (next != m_scroll) {
        m_scroll = next;
        update();
    }
    // Accepted even at either end, so a parent does not start to scroll instead.
    event->accept();
}

void ShortcutsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    const QStringList shortcuts = names();
    const QRectF area(0, gridTop(), width(), height() - gridTop());
    if (shortcuts.isEmpty()) {
        QFont f = font();
        f.setPixelSize(12);
        painter.setFont(f);
        painter.setPen(secondary);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, emptyText());
        return;
    }
    // Keeps tiles that are partly scrolled away from painting over the title.
    painter.setClipRect(area);
    QFont nameFont = font();
    nameFont.setPixelSize(12);
    nameFont.setWeight(QFont::Medium);
    const QFontMetricsF metrics(nameFont);
    QColor fill = text;
    fill.setAlphaF(0.07f);
    for (int i = 0; i < shortcuts.size(); ++i) {
        const QRectF tile = tileRect(i);
        if (!tile.intersects(area))
            continue;
        QPainterPath shape;
        shape.addRoundedRect(tile, 10, 10);
        painter.fillPath(shape, fill);
        const QRectF symbolRect(tile.left(), tile.top() + 7, tile.width(), 18);
        // An unset m_runningName equals no name. A name listed twice spins on both tiles.
        if (m_runningName == shortcuts.at(i)) {
            const QRectF ring(symbolRect.center().x() - 7, symbolRect.center().y() - 7, 14, 14);
            painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            // drawArc() counts in sixteenths of a degree, anticlockwise, so the minus makes the
            // ring turn clockwise: 90 degrees gives -1440. The span of 270 degrees leaves a
            // quarter open.
            const int start = int(-m_spinner->currentValue().toDouble() * 16);
            painter.drawArc(ring, start, 270 * 16);
        } else {
            SymbolFont::draw(painter, symbolRect, QStringLiteral("bolt.fill"), accent, 16);
        }
        // Names may hold quotes or line breaks: one line, cut to fit.
        const QString shown =
            metrics.elidedText(shortcuts.at(i).simplified(), Qt::ElideRight, tile.width() - 12);
        painter.setFont(nameFont);
        painter.setPen(text);
        painter.drawText(QRectF(tile.left() + 6, tile.top() + 28, tile.width() - 12, 18),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}
