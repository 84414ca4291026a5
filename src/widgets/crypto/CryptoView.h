#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QWidget>

class CryptoFeed;
class Net;
class WidgetTitle;
class WidgetTicks;

/// The crypto widget: the title, then one row per coin (name, price in the currency, change
/// over 24 hours in green or red), or "Loading…" / "Couldn't load prices" while there are none.
class CryptoView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    CryptoView(WidgetModelPtr model, Net* net, QWidget* parent = nullptr);

    CryptoFeed& feed() { return *m_feed; }
    /// The line shown instead of rows; empty while rows are shown.
    QString statusText() const;

    static constexpr double changeColumn = 48;

    /// A row per coin named by the coin, with its price and 24-hour change as drawn; or the
    /// status line. The title is a widget of its own.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetModelPtr m_model;
    CryptoFeed* m_feed = nullptr; // children
    WidgetTitle* m_title = nullptr;
    WidgetTicks* m_ticks = nullptr;
};
