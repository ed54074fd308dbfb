#include "TradingAccount.h"

#include <atomic>

namespace qv::sim {

uint64_t TradingAccount::nextRevision()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TradingAccount::TradingAccount(const TradingAccount& other)
{
    std::lock_guard lock(other.lock_);
    balance_ = other.balance_;
    shares_ = other.shares_;
    // A table of its own: Qt's shared data would otherwise tie the copy to the original, which
    // another thread may change.
    shares_.detach();
}

TradingAccount& TradingAccount::operator=(const TradingAccount& other)
{
    if (this == &other) return *this;
    float balance;
    ShareTable shares;
    {
        std::lock_guard lock(other.lock_);
        balance = other.balance_;
        shares = other.shares_;
        shares.detach();
    }
    std::lock_guard lock(lock_);
    balance_ = balance;
    shares_ = std::move(shares);
    revision_ = nextRevision();
    return *this;
}

uint32_t TradingAccount::sharesInStock(const marketdata::Stock& stock) const
{
    // A simulated account holds one stock or none: comparing the few tickers held costs less
    // than hashing the one asked for.
    if (shares_.size() > 4) return shares_.value(stock, 0);
    static const QString noTicker;
    const QString& ticker = stock.ticker() ? stock.ticker()->labelAsString() : noTicker;
    for (auto it = shares_.cbegin(); it != shares_.cend(); ++it) {
        const QString& held = it.key().ticker() ? it.key().ticker()->labelAsString() : noTicker;
        if (held == ticker) return it.value();
    }
    return 0;
}

void TradingAccount::setBalance(float balance)
{
    std::lock_guard lock(lock_);
    balance_ = balance;
    revision_ = nextRevision();
}

void TradingAccount::forStockSetSharesOwned(const marketdata::Stock& stock, uint32_t count)
{
    std::lock_guard lock(lock_);
    if (count == 0) shares_.remove(stock);
    else shares_.insert(stock, count);
    revision_ = nextRevision();
}

void TradingAccount::setSharesOwnedPerStockDictionary(const ShareTable& table)
{
    std::lock_guard lock(lock_);
    shares_ = table;
    revision_ = nextRevision();
}

}  // namespace qv::sim
