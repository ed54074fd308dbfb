/*
 * Keeps an account's cash and a short list of holdings, matched by ticker text. Every change is
 * made under the lock and ends by drawing a new revision from one process-wide counter. Zero
 * counts are not stored, so a stock missing from the list reads as 0 shares.
 */
#include "TradingAccount.h"

#include <algorithm>
#include <atomic>

namespace qv::sim {

uint64_t TradingAccount::nextRevision()
{
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, since the numbers need only be unique and order no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

TradingAccount::TradingAccount(const TradingAccount& other)
{
    // The revision is not copied: the member's initializer gives the new account its own.
    std::lock_guard lock(other.lock_);
    balance_ = other.balance_;
    shares_ = other.shares_;
}

TradingAccount& TradingAccount::operator=(const TradingAccount& other)
{
    if (this == &other) return *this;
    float balance;
    std::vector<Holding> shares;
    {
        // The other account's lock is released before this one's is taken, so two threads
        // assigning a pair of accounts to each other cannot deadlock here.
        std::lock_guard lock(other.lock_);
        balance = other.balance_;
        shares = other.shares_;
    }
    std::lock_guard lock(lock_);
    balance_ = balance;
    shares_ = std::move(shares);
    revision_ = nextRevision();
    return *this;
}

const QString& TradingAccount::tickerOf(const marketdata::Stock& stock)
{
    // Static because a reference is returned; stocks without a ticker all get this text and so
    // match one another.
    static const QString none;
    return stock.ticker() ? stock.ticker()->labelAsString() : none;
}

uint32_t TradingAccount::sharesInStock(const marketdata::Stock& stock) const
{
    const QString& ticker = tickerOf(stock);
    for (const Holding& h : shares_)
        if (tickerOf(h.first) == ticker) return h.second;
    return 0;
}

std::vector<TradingAccount::Holding>::iterator TradingAccount::holdingOf(const marketdata::Stock& stock)
{
    const QString& ticker = tickerOf(stock);
    return std::find_if(shares_.begin(), shares_.end(), [&ticker](const Holding& h) { return tickerOf(h.first) == ticker; });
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
    const auto it = holdingOf(stock);
    if (count == 0) {
        if (it != shares_.end()) shares_.erase(it);
    } else if (it != shares_.end()) {
        it->second = count;
    } else {
        shares_.emplace_back(stock, count);
    }
    // A new number is drawn even when the count stays the same.
    revision_ = nextRevision();
}

TradingAccount::ShareTable TradingAccount::sharesOwnedPerStockDictionary() const
{
    ShareTable table;
    for (const Holding& h : shares_) table.insert(h.first, h.second);
    return table;
}

void TradingAccount::setSharesOwnedPerStockDictionary(const ShareTable& table)
{
    std::lock_guard lock(lock_);
    shares_.clear();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.value() != 0) shares_.emplace_back(it.key(), it.value());
    revision_ = nextRevision();
}

}  // namespace qv::sim
