/*
 * Steps through a folder's pictures and cross-fades between them. A tick checks whether a picture
 * is due and hands the loader a request; the answer comes back in onStep, which sets the next due
 * time, swaps the images and starts the fade that paintEvent draws. A change of folder, interval
 * or shuffle clears the due time and ticks again. The settings are noted when a step starts, so a
 * result that belongs to older ones is dropped.
 */
#include "PhotoView.h"

#include "PhotoFrame.h"
#include "WidgetTicks.h"
#include "chrome/WidgetHost.h"
#include "symbols/SymbolFont.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVariantAnimation>

PhotoView::PhotoView(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model))
{
    m_loader = new PhotoLoader(this);
    connect(m_loader, &PhotoLoader::finished, this, &PhotoView::onStep);
    m_fader = new QVariantAnimation(this);
    m_fader->setStartValue(0.0);
    m_fader->setEndValue(1.0);
    m_fader->setDuration(fadeMs);
    m_fader->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fader, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fade = v.toDouble();
        update();
    });
    // Dropping the old image releases its pixels, and from here on paintEvent draws the current
    // picture alone.
    connect(m_fader, &QVariantAnimation::finished, this, [this] {
        m_previous = {};
        m_fade = 1;
        update();
    });
    // Taken at construction, so a first change that touches "fit" alone compares equal in
    // readConfig and does not start a step.
    m_identity = identity();
    connect(m_model.get(), &WidgetModel::configChanged, this, &PhotoView::readConfig);
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { tick(now); });
    // Covered without a picture, it keeps looking for one.
    m_ticks->setWhileCovered(true);
}

PhotoView::~PhotoView() = default;

bool PhotoView::isRunning() const
{
    return m_ticks->isActive();
}

QString PhotoView::folder() const
{
    return m_model->text(QStringLiteral("folder"));
}

// The three settings joined by line breaks, for comparison as one string: folder "/p", 60 seconds
// and shuffle on give "/p", "60" and "1" on separate lines.
QString PhotoView::identity() const
{
    return folder() + QLatin1Char('\n') +
           QString::number(
               m_model->number(QStringLiteral("interval"), PhotoFrame::defaultInterval)) +
           QLatin1Char('\n') +
           (m_model->boolean(QStringLiteral("shuffle"), true) ? QLatin1Char('1')
                                                              : QLatin1Char('0'));
}

void PhotoView::readConfig()
{
    update(); // "fit" changes the drawing only
    const QString next = identity();
    if (next == m_identity)
        return;
    m_identity = next;
    // A new folder, interval or order starts over at once.
    m_nextAt.reset();
    if (m_ticks->isActive())
        tick(QDateTime::currentDateTime());
}

// An empty m_nextAt means a picture is due now. With the due time 60 s ahead the tick returns;
// after the clock goes back two days the gap is 172860 s, more than 86400, so it steps.
void PhotoView::tick(const QDateTime& now)
{
    // A clock set back by more than the longest interval does not stall the frame.
    if (m_nextAt && now < *m_nextAt && now.secsTo(*m_nextAt) <= qint64(PhotoFrame::longestInterval))
        return;
    // Before its first layout the view has no size to decode for; the next tick tries again.
    if (m_loader->isBusy() || width() <= 0 || height() <= 0)
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 2.0;
    PhotoLoader::Request request;
    request.folder = folder();
    request.current = m_index;
    request.shuffle = m_model->boolean(QStringLiteral("shuffle"), true);
    request.side = PhotoFrame::thumbnailSide(QSizeF(size()), scale);
    // Noted only for a step that really started, so onStep compares the result with the settings
    // its request was built from.
    if (m_loader->start(request))
        m_stepIdentity = m_identity;
}

void PhotoView::onStep(const PhotoLoader::Result& result)
{
    if (m_stepIdentity != m_identity) {
        // The settings changed while this step ran: its folder is not the one wanted now.
        m_nextAt.reset();
        // The loader is already free when it emits, so the tick can start the replacement step
        // here. If the view is not ticking, the cleared due time makes the next tick do it.
        if (m_ticks->isActive())
            tick(QDateTime::currentDateTime());
        return;
    }
    const double seconds = PhotoFrame::interval(
        m_model->number(QStringLiteral("interval"), PhotoFrame::defaultInterval));
    // Counted from the end of the step, so listing and decoding time comes on top of the interval.
    // It is set for failed steps too: an empty folder is listed again after the interval, not on
    // the next tick.
    m_nextAt = QDateTime::currentDateTime().addMSecs(qint64(seconds * 1000));
    if (result.index >= 0 && !result.image.isNull()) {
        m_previous = m_image;
        m_image = result.image;
        m_index = result.index;
        m_name = result.name;
        // The first picture has nothing to fade from and appears at full opacity. Later ones start
        // at 0, set by hand so that a paint before the first animation value does not flash the
        // new picture.
        m_fade = m_previous.isNull() ? 1 : 0;
        if (!m_previous.isNull())
            m_fader->start();
        m_ticks->setWhileCovered(false);
        update();
    } else if (result.index >= 0) {
        // The picture stays, but the next step moves past the one that did not decode, so a
        // broken file cannot hold the frame on one place for good.
        m_index = result.index;
    }
    Q_EMIT stepped();
}

QString PhotoView::promptText()
{
    return QStringLiteral("Choose a photo folder");
}

AccessibleNode PhotoView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Graphic;
    if (m_image.isNull()) {
        node.name = promptText();
        node.children.append(AccessibleNode::text(promptText()));
        return node;
    }
    node.name = m_name;
    return node;
}

void PhotoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect());
    if (m_image.isNull()) {
        QColor secondary = palette().color(QPalette::WindowText);
        const WidgetHost* host = WidgetHost::of(this);
        secondary.setAlphaF(!host || host->isDark() ? 0.6f : 0.55f);
        constexpr double symbolSize = 28;
        QFont f = font();
        f.setPixelSize(11);
        const double textH = QFontMetricsF(f).height();
        // Centres symbol, 6-point gap and text as one block: with a text height of 14 the block is
        // 48 high and starts 24 above the middle.
        const double top = area.center().y() - (symbolSize + 6 + textH) / 2;
        SymbolFont::draw(painter, QRectF(area.left(), top, area.width(), symbolSize),
                         QStringLiteral("photo.on.rectangle.angled"), secondary, symbolSize);
        painter.setFont(f);
        painter.setPen(secondary);
        painter.drawText(QRectF(area.left(), top + symbolSize + 6, area.width(), textH),
                         Qt::AlignHCenter | Qt::AlignTop, promptText());
        return;
    }
    const bool fit = m_model->boolean(QStringLiteral("fit"), false);
    painter.setClipRect(area);
    auto draw = [&](const QImage& image, double opacity) {
        if (image.isNull() || opacity <= 0)
            return;
        painter.setOpacity(opacity);
        // Pixels become logical units: 600 x 400 pixels at a ratio of 2 count as 300 x 200.
        const QSizeF logical = QSizeF(image.size()) / image.devicePixelRatio();
        painter.drawImage(PhotoFrame::placement(logical, area, fit), image);
    };
    // The old picture goes underneath and the new one on top, at 0.5 each halfway through. Once
    // m_fade is 1 the first call returns early because its opacity is 0.
    draw(m_previous, 1.0 - m_fade);
    draw(m_image, m_fade);
}

void PhotoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QString path = PhotoFrame::expandFolder(folder());
    if (path.isEmpty())
        return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
