// The hand-over of work to the main thread, which the data-set factory's workers rely on.
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "foundation/MainThread.h"

#include <QList>
#include <gtest/gtest.h>
#include <thread>

using namespace qv;
using namespace qv::test;

TEST(MainThread, PostedCallsRunOnTheMainThreadInTheirOrder)
{
    // These two need no lock: the posted calls touch them on the main thread, where the test reads
    // them too.
    QList<int> order;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::post([&order, &allOnMain, i] {
                allOnMain = allOnMain && MainThread::isMainThread();
                order << i;
            });
        MainThread::post([] { throw Exception(QStringLiteral("Boom"), QStringLiteral("why")); });
    });
    // Posting doesn't wait, so the worker can be joined before a single call has run. The calls
    // run in waitUntil, which leaves time to set up the log capture first.
    worker.join();
    LogCapture log;
    ASSERT_TRUE(waitUntil([&] { return order.size() == 100 && !log.lines().isEmpty(); }));
    QList<int> expected;
    for (int i = 0; i < 100; ++i) expected << i;
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(allOnMain);
    // An exception from a posted call has no caller to return to, so it ends up in the log as name
    // and reason.
    EXPECT_EQ(log.lines(), QStringList({"Boom: why"}));
}

TEST(MainThread, RunAndWaitReturnsResultsAndFailuresToTheCaller)
{
    int value = 0;
    MainThread::runAndWait([&] { value = 1; });  // directly, on the main thread itself
    EXPECT_EQ(value, 1);

    bool ranOnMain = false;
    bool failed = false;
    // Read here while the worker runs, hence atomic; the other two flags are read after the join.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        MainThread::runAndWait([&] { ranOnMain = MainThread::isMainThread(); });
        try {
            MainThread::runAndWait([] { throw Exception(QStringLiteral("Boom"), QStringLiteral("why")); });
        } catch (const Exception& e) {
            failed = e.name() == QStringLiteral("Boom");
        }
        done = true;
    });
    // Joining first would deadlock: the worker waits for calls that the main thread handles only
    // while it is in this wait.
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(failed);
}
