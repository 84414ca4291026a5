#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WeatherLoop.h"
#include "WidgetModel.h"

#include <QWidget>

#include <memory>

class OnScreen;
class QVariantAnimation;
class WeatherService;
class WidgetTicks;

/// The weather widget: the place, temperature and conditions now, the next five days below
/// when there is room, a spinner until the first answer and one failure text when the first
/// answer fails. It asks the weather service every 30 minutes while on screen, and at once when
/// its city or unit changes or it comes back on screen.
class WeatherView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    WeatherView(WidgetModelPtr model, WeatherService& weather, QWidget* parent = nullptr);
    ~WeatherView() override;

    const WeatherLoop& loop() const { return m_loop; }
    QString city() const;
    bool fahrenheit() const;

    /// The place, temperature, conditions and the forecast days, or the failure text.
    AccessibleNode describe() const override;

Q_SIGNALS:
    /// What is shown changed (weather, failure text or spinner).
    void shownChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void readIdentity();
    void tick(const QDateTime& now);
    void onScreenChanged(bool on);
    void updateSpinner();
    void paintWeather(QPainter& painter, const QRectF& area);
    void paintError(QPainter& painter, const QRectF& area);
    void paintSpinner(QPainter& painter, const QRectF& area);
    QColor secondary() const;

    WidgetModelPtr m_model;
    WeatherService& m_weather;
    WeatherLoop m_loop;
    double m_spin = 0;
    QVariantAnimation* m_spinner = nullptr; // child
    WidgetTicks* m_ticks = nullptr;         // child
    std::unique_ptr<OnScreen> m_onScreen;   // last: reports "off" while the rest still exists
};
