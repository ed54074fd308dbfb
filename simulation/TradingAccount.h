#pragma once

#include "marketdata/Stock.h"

#include <QHash>
#include <cstdint>
#include <mutex>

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
    const ShareTable& sharesOwnedPerStockDictionary() const { return shares_; }
    void setSharesOwnedPerStockDictionary(const ShareTable& table);

    std::recursive_mutex& accountsLock() const { return lock_; }

    // Names the account's state process-wide: every account and every change of its balance or
    // shares takes a number no state has had, so a value worked out from the account stays
    // current while the revision it saw is.
    uint64_t revision() const { return revision_; }

private:
    static uint64_t nextRevision();

    float balance_ = 0.0f;
    ShareTable shares_;
    uint64_t revision_ = nextRevision();
    mutable std::recursive_mutex lock_;
};

}  // namespace qv::sim
