/*
 * Copies an account over and over while a second thread changes its balance and share count
 * together, and checks that each copy holds a matching pair, never half of a change.
 */
#include "simulation/TradingAccount.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace qv::sim;

TEST(TradingAccount, CopyingWhileAnotherThreadChangesGivesOldOrNew)
{
    TradingAccount account;
    const qv::marketdata::Stock s(QStringLiteral("AAA"));
    account.setBalance(1);
    account.forStockSetSharesOwned(s, 1);
    // The writer changes the account for as long as the copies are made.
    std::atomic<bool> done{false};
    std::atomic<int> changes{0};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            // Balance and shares are kept equal, so a copy with 2 and 1 would reveal a change
            // caught midway.
            std::lock_guard lock(account.accountsLock());  // one change of both fields
            account.setBalance(i % 2 ? 2.0f : 1.0f);
            account.forStockSetSharesOwned(s, i % 2 ? 2 : 1);
            changes.fetch_add(1, std::memory_order_relaxed);
        }
    });
    while (changes.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
    for (int copies = 0; copies < 20000; ++copies) {
        const TradingAccount copy(account);
        const float b = copy.balance();
        EXPECT_TRUE(b == 1.0f || b == 2.0f);
        EXPECT_EQ(copy.sharesInStock(s), static_cast<uint32_t>(b));
    }
    // The writer loops until it sees this flag, so it must be set before the join.
    done = true;
    writer.join();
    // The first pass rewrites the starting values; only the second changes them.
    EXPECT_GT(changes.load(), 1);
}
