#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "CoinPrice.h"
#include "WidgetModel.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class Net;

/// The crypto widget's prices: asked of the price service through the network gate at once
/// and then every 5 minutes, but never while the widget is off screen and already shows
/// prices. A failure keeps the prices shown; with none shown it sets `failed`. A change of the
/// coins or the currency starts over.
class CryptoFeed final : public QObject {
    Q_OBJECT
public:
    /// Without a gate every request fails, as with internet access switched off.
    CryptoFeed(WidgetModelPtr model, Net* net, QObject* parent = nullptr);

    const QList<CoinPrice>& prices() const { return m_prices; }
    bool failed() const { return m_failed; }
    QString currency() const;
    QStringList ids() const;
    bool inFlight() const { return m_inFlight; }
    int requestsSent() const { return m_requestsSent; }

    /// Sends the request when one is due at `now`; the view calls it on every tick, the feed
    /// itself when its inputs change.
    void poll(const QDateTime& now = QDateTime::currentDateTime());

    /// The loop's rule: whether a request is due.
    static bool isDue(bool visible, bool hasPrices, const std::optional<QDateTime>& lastRequest,
                      const QDateTime& now);

Q_SIGNALS:
    void changed();

private:
    QString identity() const;

    WidgetModelPtr m_model;
    Net* m_net;
    QString m_identity;
    quint64 m_generation = 0;
    QList<CoinPrice> m_prices;
    bool m_failed = false;
    bool m_inFlight = false;
    int m_requestsSent = 0;
    std::optional<QDateTime> m_lastRequest;
};
