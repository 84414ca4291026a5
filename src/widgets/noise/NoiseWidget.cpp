/*
 * Draws the ambient sound controls and turns clicks and drags into calls on the player. The widget
 * keeps no copy of the playing state, kind or volume: input changes the player, the player's
 * signals ask for a repaint, and painting reads the values back, so several widgets on one player
 * stay in step. The rectangles are computed afresh from the widget's size, and painting, hit
 * testing and the accessible description share them, so a change to one of them moves all three
 * together.
 */
#include "NoiseWidget.h"

#include "NoisePlayer.h"
#include "WidgetTicks.h"
#include "chrome/WidgetTitle.h"
#include "textkinds/ContentLook.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr double columnSpacing = 14;
constexpr double leastSpacing = 6;
constexpr double buttonGap = 10;
constexpr double segmentHeight = 26;
constexpr double speakerSize = 11;
constexpr double knob = 14;
} // namespace

NoiseWidget::NoiseWidget(WidgetModelPtr model, QWidget* parent)
    : NoiseWidget(std::move(model), NoisePlayer::shared(), parent)
{
}

// The player is held by reference and must outlive the widget.
NoiseWidget::NoiseWidget(WidgetModelPtr model, NoisePlayer& player, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_player(player)
{
    m_title = new WidgetTitle(m_model->title(), QStringLiteral("waveform"), this);
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { tick(now); });
    // The player may already be playing when this widget is made, and then no signal comes to
    // start the ticks.
    m_ticks->setWanted(m_player.playing());
    connect(m_model.get(), &WidgetModel::configChanged, this,
            [this] { m_title->setText(m_model->title()); });
    // With this widget as receiver, the connections end when it is destroyed, though the player
    // lives on.
    connect(&m_player, &NoisePlayer::playingChanged, this, &NoiseWidget::playingChanged);
    connect(&m_player, &NoisePlayer::kindChanged, this, qOverload<>(&QWidget::update));
    connect(&m_player, &NoisePlayer::volumeChanged, this, qOverload<>(&QWidget::update));
    connect(&m_player, &NoisePlayer::noOutputChanged, this, qOverload<>(&QWidget::update));
}

const QList<std::pair<QString, QString>>& NoiseWidget::choices()
{
    // The order is the order on screen. The widths in isPickerCompact and segmentRect are divided
    // by 3, so a change in the number of choices has to be made there too.
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("Rain"), QStringLiteral("pink")},
        {QStringLiteral("Waves"), QStringLiteral("brown")},
        {QStringLiteral("Static"), QStringLiteral("white")}};
    return list;
}

void NoiseWidget::playingChanged()
{
    // Start and stop both begin with the full-size symbol; the next tick on an odd second shrinks
    // it.
    m_pulsedIn = false;
    m_ticks->setWanted(m_player.playing());
    update();
}

void NoiseWidget::tick(const QDateTime& now)
{
    // One beat a second, and a repaint of the button only when the beat changes.
    const bool in = m_player.playing() && (now.toSecsSinceEpoch() % 2) == 1;
    if (in == m_pulsedIn)
        return;
    m_pulsedIn = in;
    // The extra pixel on each side takes in the antialiased rim of the circle.
    update(buttonRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

double NoiseWidget::titleHeight() const
{
    return m_title->sizeHint().height();
}

double NoiseWidget::rowSpacing() const
{
    // The column's spacing, drawn in where the widget is short.
    const double used = titleHeight() + buttonSize + speakerSize;
    // Half of the height left over goes above the button row and half below. With a title 20 high,
    // 75 is used: a height of 95 gives 10, 120 gives 22.5 cut to 14, and 80 gives 2.5 raised to 6,
    // so the last row then runs past the bottom edge.
    return std::clamp((height() - used) / 2, leastSpacing, columnSpacing);
}

QRectF NoiseWidget::buttonRect() const
{
    return QRectF(0, titleHeight() + rowSpacing(), buttonSize, buttonSize);
}

QRectF NoiseWidget::pickerRect() const
{
    const QRectF button = buttonRect();
    const double left = button.right() + buttonGap;
    // The picker is centred on the button's height. In a widget 200 wide it starts at 44 + 10 = 54
    // and is 146 wide; the width stops at 0 when there is no room.
    return QRectF(left, button.center().y() - segmentHeight / 2, std::max(0.0, width() - left),
                  segmentHeight);
}

QFont NoiseWidget::pickerFont() const
{
    return ContentLook::font(this, 11, QFont::Medium);
}

bool NoiseWidget::isPickerCompact() const
{
    const QFontMetricsF metrics(pickerFont());
    double widest = 0;
    for (const auto& choice : choices())
        widest = std::max(widest, metrics.horizontalAdvance(choice.first));
    // Each segment needs the widest label plus 12. A picker 146 wide has segments of about 48.7,
    // so a widest label of 40 needs 52 and makes it compact.
    return pickerRect().width() / 3 < widest + 12;
}

QRectF NoiseWidget::segmentRect(int index) const
{
    const QRectF picker = pickerRect();
    // While compact, every index gives the same rectangle, so callers that loop over the segments
    // must deal with the compact case themselves.
    if (isPickerCompact())
        return picker;
    const double w = picker.width() / 3;
    return QRectF(picker.left() + index * w, picker.top(), w, picker.height());
}

int NoiseWidget::chosenIndex() const
{
    // Compared as kinds rather than texts: a text the player doesn't know plays as pink, and so
    // selects "Rain" here.
    const NoiseKind kind = noiseKindFromText(m_player.kind());
    for (int i = 0; i < int(choices().size()); ++i) {
        if (noiseKindFromText(choices().at(i).second) == kind)
            return i;
    }
    return 0;
}

QRectF NoiseWidget::sliderRect() const
{
    const double top = buttonRect().bottom() + rowSpacing();
    // Room for a speaker symbol and a gap of 6 at either end: 17 on each side, so a widget 200
    // wide has a slider of 166.
    const double left = speakerSize + 6;
    return QRectF(left, top, std::max(0.0, width() - 2 * left), speakerSize);
}

bool NoiseWidget::showsNoOutput() const
{
    return m_player.noOutput() && !m_player.playing();
}

AccessibleNode NoiseWidget::describe() const
{
    // The actions capture the player and not the widget, so they don't depend on the widget still
    // being there when they run.
    NoisePlayer& player = m_player;
    const QString chosen = choices().at(chosenIndex()).first;
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_model->title();
    node.value = player.playing() ? tr("%1, playing").arg(chosen) : chosen;
    AccessibleNode play = AccessibleNode::button(player.playing() ? tr("Pause") : tr("Play"),
                                                 [&player] { player.toggle(); }, buttonRect());
    play.checkable = true;
    play.checked = player.playing();
    node.children.append(play);
    const bool compact = isPickerCompact();
    for (int i = 0; i < int(choices().size()); ++i) {
        const QString kind = choices().at(i).second;
        AccessibleNode sound = AccessibleNode::button(choices().at(i).first,
                                                      [&player, kind] { player.setKind(kind); });
        sound.role = QAccessible::RadioButton;
        sound.checkable = true;
        sound.checked = i == chosenIndex();
        // In the compact picker the two sounds not drawn get no rectangle, but stay in the list
        // and can still be chosen.
        if (!compact || sound.checked)
            sound.rect = segmentRect(i);
        node.children.append(sound);
    }
    if (showsNoOutput()) {
        node.children.append(AccessibleNode::text(noOutputText()));
    } else {
        AccessibleNode volume;
        volume.role = QAccessible::Slider;
        volume.name = tr("Volume");
        volume.value = QString::number(qRound(player.volume() * 100)) + QLatin1Char('%');
        volume.rect = sliderRect();
        node.children.append(volume);
    }
    return node;
}

void NoiseWidget::resizeEvent(QResizeEvent*)
{
    m_title->setGeometry(0, 0, width(), int(titleHeight()));
}

void NoiseWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ContentLook::accent(this);
    const QColor secondary = ContentLook::secondary(this);

    const QRectF button = buttonRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(button);
    const double symbol = m_pulsedIn ? 15 : 18;
    ContentLook::symbol(painter, button,
                        m_player.playing() ? QStringLiteral("pause.fill")
                                           : QStringLiteral("play.fill"),
                        ContentLook::onAccent(accent), symbol);

    // The picker: a faint track with the chosen segment raised on it.
    const QRectF track = pickerRect();
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, 8, 8);
    painter.fillPath(trackShape, ContentLook::faint(this, 0.08));
    const QFont label = pickerFont();
    painter.setFont(label);
    const QFontMetricsF metrics(label);
    const bool compact = isPickerCompact();
    for (int i = 0; i < int(choices().size()); ++i) {
        const bool chosen = i == chosenIndex();
        if (compact && !chosen)
            continue;
        const QRectF segment = segmentRect(i);
        if (chosen) {
            QPainterPath raised;
            raised.addRoundedRect(segment.adjusted(2, 2, -2, -2), 6, 6);
            painter.fillPath(raised, ContentLook::faint(this, 0.2));
        }
        painter.setPen(chosen ? ContentLook::primary(this) : secondary);
        // The label is shortened to leave at least 2 on either side of it within the segment.
        painter.drawText(
            segment, Qt::AlignCenter,
            metrics.elidedText(choices().at(i).first, Qt::ElideRight, segment.width() - 4));
    }

    const QRectF slider = sliderRect();
    if (showsNoOutput()) {
        painter.setFont(ContentLook::font(this, 11));
        painter.setPen(secondary);
        painter.drawText(
            QRectF(0, slider.top() - 2, width(), slider.height() + 4),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(painter.font()).elidedText(noOutputText(), Qt::ElideRight, width()));
        return;
    }
    ContentLook::symbol(painter, QRectF(0, slider.top(), speakerSize, speakerSize),
                        QStringLiteral("speaker.fill"), secondary, speakerSize);
    ContentLook::symbol(painter,
                        QRectF(width() - speakerSize, slider.top(), speakerSize, speakerSize),
                        QStringLiteral("speaker.wave.3.fill"), secondary, speakerSize);
    const double y = slider.center().y();
    // Volume 0 lies at the left end and 1 at the right: at 0.4 on a slider from 17 with width 166,
    // the knob's centre is at 83.4. setVolumeAt is the inverse and must change with this.
    const double x = slider.left() + m_player.volume() * slider.width();
    QPainterPath groove;
    groove.addRoundedRect(QRectF(slider.left(), y - 2, slider.width(), 4), 2, 2);
    painter.fillPath(groove, ContentLook::faint(this, 0.16));
    QPainterPath filled;
    filled.addRoundedRect(QRectF(slider.left(), y - 2, x - slider.left(), 4), 2, 2);
    painter.fillPath(filled, accent);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x - knob / 2, y - knob / 2, knob, knob));
}

void NoiseWidget::setVolumeAt(double x)
{
    const QRectF slider = sliderRect();
    // A widget no wider than 34 has no slider width, and the division below would be by zero.
    if (slider.width() <= 0)
        return;
    // A drag past either end holds the volume at 0 or 1.
    m_player.setVolume(float(std::clamp((x - slider.left()) / slider.width(), 0.0, 1.0)));
}

void NoiseWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    // Tested against the circle, so the corners of the button's square don't toggle the sound.
    QPainterPath circle;
    circle.addEllipse(buttonRect());
    if (circle.contains(at)) {
        m_player.toggle();
        update();
        return;
    }
    // Must come before the loop over the segments: while compact, segment 0 is the whole picker
    // and would take each click as "Rain".
    if (isPickerCompact() && pickerRect().contains(at)) {
        // Wraps around: from "Static", index 2, (2 + 1) % 3 leads back to "Rain".
        m_player.setKind(choices().at((chosenIndex() + 1) % int(choices().size())).second);
        return;
    }
    for (int i = 0; i < int(choices().size()); ++i) {
        if (segmentRect(i).contains(at)) {
            m_player.setKind(choices().at(i).second);
            return;
        }
    }
    // The area to grab is larger than the slider: half a knob at each end, where the knob
    // overhangs the groove, and 6 above and below, 23 high in all.
    if (!showsNoOutput() && sliderRect().adjusted(-knob / 2, -6, knob / 2, 6).contains(at)) {
        m_dragging = true;
        setVolumeAt(at.x());
        return;
    }
    // A click on none of the controls is left to the parent widget.
    event->ignore();
}

void NoiseWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        setVolumeAt(event->position().x());
}

void NoiseWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging)
        setVolumeAt(event->position().x());
    m_dragging = false;
}
