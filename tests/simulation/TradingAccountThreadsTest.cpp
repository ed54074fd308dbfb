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
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            std::lock_guard lock(account.accountsLock());  // one change of both fields
            account.setBalance(i % 2 ? 2.0f : 1.0f);
            account.forStockSetSharesOwned(s, i % 2 ? 2 : 1);
        }
        done = true;
    });
    int copies = 0;
    while (!done) {
        const TradingAccount copy(account);
        const float b = copy.balance();
        EXPECT_TRUE(b == 1.0f || b == 2.0f);
        EXPECT_EQ(copy.sharesInStock(s), static_cast<uint32_t>(b));
        ++copies;
    }
    writer.join();
    EXPECT_GT(copies, 0);
}
