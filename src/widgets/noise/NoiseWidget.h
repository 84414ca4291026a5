#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QWidget>

class NoisePlayer;
class WidgetTicks;
class WidgetTitle;

/// The ambient sound widget: a round play button in the accent colour whose symbol pulses
/// while the sound plays, a picker of the three sounds ("Rain" pink, "Waves" brown, "Static"
/// white) and a volume slider, all bound to the one shared player. When the player found no
/// output to play on, the slider's row says so instead.
class NoiseWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    NoiseWidget(WidgetModelPtr model, NoisePlayer& player, QWidget* parent = nullptr);
    NoiseWidget(WidgetModelPtr model, QWidget* parent = nullptr);

    static constexpr double buttonSize = 44;
    /// The picker's choices in order: label and kind.
    static const QList<std::pair<QString, QString>>& choices();
    static QString noOutputText() { return QStringLiteral("No sound output found"); }

    QRectF buttonRect() const;
    /// Where the picker is drawn.
    QRectF pickerRect() const;
    /// Too narrow for three segments, the picker shows the chosen sound alone and a click on it
    /// moves to the next.
    bool isPickerCompact() const;
    /// A segment of the picker (the whole picker while it is compact).
    QRectF segmentRect(int index) const;
    QRectF sliderRect() const;
    /// Whether the row under the button shows the "no output" line instead of the slider.
    bool showsNoOutput() const;
    /// The pulse's phase: the symbol is drawn smaller on odd seconds while playing.
    bool pulsedIn() const { return m_pulsedIn; }
    WidgetTicks* ticks() const { return m_ticks; }

    /// The sound playing or ready (its value), a play or pause button, the three sounds as
    /// radio buttons, and the volume or the "no output" line. The title is a widget of its own.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick(const QDateTime& now);
    void playingChanged();
    void setVolumeAt(double x);
    double rowSpacing() const;
    double titleHeight() const;
    QFont pickerFont() const;
    int chosenIndex() const;

    WidgetModelPtr m_model; // shared with the store
    NoisePlayer& m_player;
    WidgetTitle* m_title; // children
    WidgetTicks* m_ticks;
    bool m_pulsedIn = false;
    bool m_dragging = false;
};
