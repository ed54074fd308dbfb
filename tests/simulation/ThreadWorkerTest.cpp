// The worker thread and its connection back to the main thread.
#include "tests/marketdata/MarketDataTestSupport.h"

#include "foundation/MainThread.h"
#include "simulation/ThreadWorker.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace qv;
using namespace qv::sim;

namespace {

// Notes where it was destroyed.
struct Target {
    // The flag is borrowed, so it has to outlive the target. The tests declare it first and wait
    // for the workers before leaving the scope.
    explicit Target(std::atomic<bool>* diedOnMain) : diedOnMain_(diedOnMain) {}
    // Runs on whichever thread gives up the last shared pointer. As the tests start the flag at
    // false, a true value proves both that the target died and that it died on the main thread.
    ~Target() { diedOnMain_->store(MainThread::isMainThread()); }
    std::atomic<bool>* diedOnMain_;
};

// Waits for the count of live workers to reach zero. Tasks and end calls capture the test's locals
// by reference, so results are read and the scope is left only after this.
bool workersDone()
{
    return test::waitUntil([] { return ThreadWorker::liveWorkerCount() == 0; });
}

}  // namespace

TEST(ThreadWorker, RunsTheTaskOffTheMainThreadAndTheEndCallOnIt)
{
    std::atomic<bool> diedOnMain{false};
    auto target = std::make_shared<Target>(&diedOnMain);
    // Observes the target without owning it, so the test can tell when the worker lets go.
    std::weak_ptr<Target> watch = target;
    std::mutex mutex;
    QStringList steps;
    // The lock is needed because the task notes steps on the worker thread while its posted blocks
    // note theirs on the main thread.
    auto note = [&](const QString& s) {
        std::lock_guard lock(mutex);
        steps << s;
    };
    ThreadWorker* seenWorker = nullptr;
    bool endOnMain = false, targetAliveAtEnd = false;
    int result = 0;
    const auto worker = ThreadWorker::workOn(
        target, QStringLiteral("Target"),
        [&](std::any& argument, ThreadWorker& w) {
            seenWorker = &w;
            note(MainThread::isMainThread() ? QStringLiteral("task on main") : QStringLiteral("task"));
            MainThread::post([&] { note(QStringLiteral("posted")); });
            // Blocks the task until the main thread has run it, so the block posted before it must
            // come first. The one posted next is not waited for, yet must still precede the end
            // call.
            MainThread::runAndWait([&] { note(QStringLiteral("waited")); });
            MainThread::post([&] { note(QStringLiteral("posted last")); });
            return std::any(std::any_cast<int>(argument) * 2);
        },
        QStringLiteral("task"), std::any(21), [&](std::any& r) {
            endOnMain = MainThread::isMainThread();
            targetAliveAtEnd = !watch.expired();
            // The argument 21 is doubled by the task and reaches the end call as 42.
            result = std::any_cast<int>(r);
            note(QStringLiteral("end"));
        });
    ASSERT_TRUE(worker);
    target.reset();  // the worker holds it
    ASSERT_TRUE(workersDone());
    EXPECT_EQ(seenWorker, worker.get());
    EXPECT_EQ(steps, QStringList({"task", "posted", "waited", "posted last", "end"}));
    EXPECT_TRUE(endOnMain);
    EXPECT_TRUE(targetAliveAtEnd);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(diedOnMain.load());
}

TEST(ThreadWorker, WithoutAnEndCallItEndsAfterTheTask)
{
    std::atomic<bool> diedOnMain{false};
    std::atomic<bool> ran{false};
    const test::LogCapture log;
    // Neither the target nor the returned worker is kept here, so the running worker has to keep
    // both alive by itself.
    ThreadWorker::workOn(std::make_shared<Target>(&diedOnMain), QStringLiteral("Target"),
                         [&](std::any&, ThreadWorker&) {
                             ran = true;
                             throw std::runtime_error("the task's own business");  // logged, not fatal
                             // Not reached, but it gives the lambda the std::any return type that
                             // the task signature needs.
                             return std::any();
                         },
                         QStringLiteral("task"), std::any());
    ASSERT_TRUE(workersDone());
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(log.lines(), QStringList({"\nThreadWorker reports: The task failed.\nthe task's own business"}));
    EXPECT_TRUE(diedOnMain.load());
}

TEST(ThreadWorker, RefusesATargetWithoutTheTaskAndIsCancelledOnce)
{
    const test::LogCapture log;
    // An empty task is refused at once: the result is null, the log names target and selector, and
    // no worker is counted.
    EXPECT_EQ(ThreadWorker::workOn(std::make_shared<int>(1), QStringLiteral("<Controller 0x1>"), {},
                                   QStringLiteral("_performSimulation:"), std::any()),
              nullptr);
    EXPECT_EQ(log.lines(),
              QStringList({"\nThreadWorker reports: Target <Controller 0x1> does not respond to selector _performSimulation:."}));
    EXPECT_EQ(ThreadWorker::liveWorkerCount(), 0);

    // Keeps the task running until both cancel marks are made. Cancelling only sets a flag that
    // the task may read, so the loop ends by this variable alone.
    std::atomic<bool> go{false};
    const auto worker = ThreadWorker::workOn(std::make_shared<int>(1), QStringLiteral("T"),
                                             [&](std::any&, ThreadWorker& w) {
                                                 while (!go.load()) std::this_thread::yield();
                                                 return std::any(w.cancelled());
                                             },
                                             QStringLiteral("task"), std::any());
    EXPECT_FALSE(worker->cancelled());
    worker->markAsCancelled();
    worker->markAsCancelled();
    EXPECT_TRUE(worker->cancelled());
    // Has to come before the wait, or the task would spin on and the worker count would stay at
    // one.
    go = true;
    ASSERT_TRUE(workersDone());
    EXPECT_FALSE(ThreadWorker::description().isEmpty());
}
