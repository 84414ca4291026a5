#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <QWidget>

class QVariantAnimation;
class Ticker;
class WidgetTicks;

/// The clock widget: digital, flip, analog or stacked face, in the configured time zone. It
/// repaints every second only while it shows seconds; otherwise once a minute.
class ClockView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    ClockView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    ClockView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    /// The moment the face shows.
    QDateTime now() const { return m_now; }
    const WidgetTicks* ticks() const { return m_ticks; }

    /// The configured face; any unknown value is the digital one.
    enum class Face { digital, flip, analog, stacked };
    static Face faceOf(const QString& style);

    /// The city, the time (with its AM/PM marker) and the date, as drawn.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick(const QDateTime& now);
    void present(const QDateTime& now);
    void paintDigital(QPainter& painter, const QRectF& area);
    void paintStacked(QPainter& painter, const QRectF& area);
    void paintFlip(QPainter& painter, const QRectF& area);
    void paintAnalog(QPainter& painter, const QRectF& area);
    /// The date line in `rect`: the long form, else the short one, else the short one cut.
    void paintDate(QPainter& painter, const QRectF& rect, double size, const QTimeZone& zone);
    /// The city label row; returns the area left below it.
    QRectF paintCityLabel(QPainter& painter, const QRectF& area);

    struct Settings {
        Face face = Face::digital;
        bool use24h = true;
        bool seconds = false;
        bool showDate = true;
        QString timezone;
        QString city;
    };
    Settings settings() const;

    WidgetModelPtr m_model;
    QColor m_accent;
    QDateTime m_now;
    WidgetTicks* m_ticks = nullptr; // child
    // The flip face's cards that are turning: card index to the character they turn from.
    QHash<int, QChar> m_turningFrom;
    QString m_flipShown;
    QVariantAnimation* m_flip = nullptr; // child, runs half a second after a card changes
};
