/*
 * Keeps a list of coin prices up to date for one widget. Config changes, visibility changes and
 * outside callers all end in poll, which sends at most one request at a time and only when isDue
 * allows it. The reply updates the prices and the failed flag, then emits changed.
 */
#include "CryptoFeed.h"

#include "ConfigSchema.h"
#include "CryptoPrices.h"
#include "Net.h"

#include <QPointer>

CryptoFeed::CryptoFeed(WidgetModelPtr model, Net* net, QObject* parent)
    : QObject(parent), m_model(std::move(model)), m_net(net)
{
    m_identity = identity();
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] {
        const QString now = identity();
        // Edits that leave the coins and the currency as they were keep the prices and the request
        // schedule.
        if (now == m_identity)
            return;
        m_identity = now;
        // Makes the reply to an older request stale. That reply returns before clearing
        // m_inFlight, so the flag has to be cleared here or poll would stay blocked.
        ++m_generation;
        m_inFlight = false;
        // With no last request, the poll below is due at once.
        m_lastRequest.reset();
        m_prices.clear();
        m_failed = false;
        Q_EMIT changed();
        poll();
    });
    connect(m_model.get(), &WidgetModel::isVisibleChanged, this, [this] { poll(); });
    poll();
}

QString CryptoFeed::currency() const
{
    return CryptoPrices::currency(
        ConfigSchema::text(m_model->kind(), m_model->config(), QStringLiteral("currency")));
}

QStringList CryptoFeed::ids() const
{
    return CryptoPrices::sanitizeCoinIds(
        ConfigSchema::text(m_model->kind(), m_model->config(), QStringLiteral("coins")));
}

QString CryptoFeed::identity() const
{
    return ids().join(QLatin1Char(',')) + QLatin1Char('|') + currency();
}

bool CryptoFeed::isDue(bool visible, bool hasPrices, const std::optional<QDateTime>& lastRequest,
                       const QDateTime& now)
{
    // A hidden widget without prices still asks, so it has something to show when it appears.
    if (!visible && hasPrices)
        return false;
    return !lastRequest || lastRequest->secsTo(now) >= CryptoPrices::refreshSeconds;
}

void CryptoFeed::poll(const QDateTime& now)
{
    if (m_inFlight || !isDue(m_model->isVisible(), !m_prices.isEmpty(), m_lastRequest, now))
        return;
    // Set before the outcome is known, so a failed attempt also waits the full interval before the
    // next one.
    m_lastRequest = now;
    const QStringList ids = this->ids();
    if (ids.isEmpty() || !m_net) {
        // Signals only the first failure, not each later attempt that ends here.
        if (!m_failed) {
            m_failed = true;
            Q_EMIT changed();
        }
        return;
    }
    const QString currency = this->currency();
    const QUrl url = m_net->serviceUrl(m_net->endpoints().pricesHost(), CryptoPrices::requestPath(),
                                       CryptoPrices::requestQuery(ids, currency));
    m_inFlight = true;
    ++m_requestsSent;
    // Captured by value for the reply: one sent in generation 3 is ignored once the counter stands
    // at 4. The ids and the currency are captured too, so decoding uses what was asked for.
    const quint64 generation = m_generation;
    const QPointer<CryptoFeed> self(this);
    m_net->fetch(url, this, [self, generation, ids, currency](NetResult<QByteArray> result) {
        if (!self || generation != self->m_generation)
            return;
        self->m_inFlight = false;
        if (!result) {
            self->m_failed = true; // the prices shown stay
        } else {
            const auto decoded = CryptoPrices::decode(result.value(), ids, currency);
            self->m_prices = decoded.value_or(QList<CoinPrice>());
            self->m_failed = self->m_prices.isEmpty();
        }
        Q_EMIT self->changed();
    });
}
