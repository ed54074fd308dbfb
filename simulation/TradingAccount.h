#pragma once

#include "marketdata/Stock.h"

#include <QHash>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace qv::sim {

// The simulated account of one strategy-and-stock run: cash and whole shares per stock.
// Changes and copies take the account's recursive lock; reads do not, because during a run the
// account is read and changed on one thread only.
class TradingAccount {
public:
    using ShareTable = QHash<marketdata::Stock, uint32_t>;

    TradingAccount() = default;
    TradingAccount(const TradingAccount& other);
    TradingAccount& operator=(const TradingAccount& other);

    float balance() const { return balance_; }
    void setBalance(float balance);
    uint32_t sharesInStock(const marketdata::Stock& stock) const;
    // A count of 0 removes the stock from the table.
    void forStockSetSharesOwned(const marketdata::Stock& stock, uint32_t count);
    // The stocks held and their shares.
    ShareTable sharesOwnedPerStockDictionary() const;
    void setSharesOwnedPerStockDictionary(const ShareTable& table);

    std::recursive_mutex& accountsLock() const { return lock_; }

    // Names the account's state process-wide: every account and every change of its balance or
    // shares takes a number no state has had, so a value worked out from the account stays
    // current while the revision it saw is.
    uint64_t revision() const { return revision_; }

private:
    static uint64_t nextRevision();

    using Holding = std::pair<marketdata::Stock, uint32_t>;
    static const QString& tickerOf(const marketdata::Stock& stock);
    std::vector<Holding>::iterator holdingOf(const marketdata::Stock& stock);

    float balance_ = 0.0f;
    // A simulated account holds one stock or none, so the few holdings are searched in turn,
    // which costs less than hashing a ticker.
    std::vector<Holding> shares_;
    uint64_t revision_ = nextRevision();
    mutable std::recursive_mutex lock_;
};

}  // namespace qv::sim
