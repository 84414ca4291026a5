#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <QWidget>

class CryptoFeed;
class Net;
class WidgetTitle;
class WidgetTicks;

/// The crypto widget: the title, then one row per coin (name, price in the currency, change
/// over 24 hours in green or red), or "Loading…" / "Couldn't load prices" while there are none.
class CryptoView final : public QWidget {
    Q_OBJECT
public:
    CryptoView(WidgetModelPtr model, Net* net, QWidget* parent = nullptr);

    CryptoFeed& feed() { return *m_feed; }
    /// The line shown instead of rows; empty while rows are shown.
    QString statusText() const;

    static constexpr double changeColumn = 48;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetModelPtr m_model;
    CryptoFeed* m_feed = nullptr; // children
    WidgetTitle* m_title = nullptr;
    WidgetTicks* m_ticks = nullptr;
};
