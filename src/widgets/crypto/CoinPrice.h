#pragma once

#include <QString>

/// One row of the crypto widget: the coin id, its price and its change over 24 hours (percent).
struct CoinPrice final {
    QString id;
    double price = 0;
    double change = 0;
    bool operator==(const CoinPrice&) const = default;
};
