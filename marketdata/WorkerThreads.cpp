/*
 * Runs work on detached threads and keeps one mutex-guarded count of those still going. A start
 * raises the count, the worker lowers it once its work is done and signals the condition variable,
 * and a waiter sleeps on that until the count is zero or its time is up. The first start also
 * tries to hook the application's quit signal, where loads are aborted before the bounded wait
 * begins.
 */
#include "WorkerThreads.h"

#include "foundation/MainThread.h"
#include "foundation/UrlLoader.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qv::marketdata {

namespace {
struct Tracker {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
};
Tracker& tracker()
{
    static Tracker* t = new Tracker;  // detached workers may outlive static destruction
    return *t;
}

constexpr std::chrono::seconds waitAtQuit{3};

void waitAtQuitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || !MainThread::isMainThread()) return;
        // Downloads end at once, so the workers that run them come back within the wait.
        QObject::connect(
            app, &QCoreApplication::aboutToQuit, app,
            [] {
                UrlLoader::abortAll();
                WorkerThreads::waitForAll(waitAtQuit);
            },
            Qt::DirectConnection);
    });
}
}  // namespace

void WorkerThreads::startDetached(std::function<void()> work)
{
    waitAtQuitOnce();
    Tracker& t = tracker();
    {
        // Counted before the thread exists, so a wait that begins right after the start cannot
        // miss it.
        std::lock_guard lock(t.mutex);
        ++t.running;
    }
    try {
        std::thread([work = std::move(work)]() mutable {
            work();
            // Destroys what the work captured while the worker still counts as running, so whoever
            // sees zero knows those objects are gone too.
            work = nullptr;
            Tracker& tr = tracker();
            std::lock_guard lock(tr.mutex);
            --tr.running;
            tr.changed.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard lock(t.mutex);
        --t.running;
        t.changed.notify_all();
        throw;
    }
}

int WorkerThreads::runningCount()
{
    Tracker& t = tracker();
    std::lock_guard lock(t.mutex);
    return t.running;
}

bool WorkerThreads::waitForAll(std::chrono::milliseconds timeout)
{
    Tracker& t = tracker();
    std::unique_lock lock(t.mutex);
    // The count is tested before sleeping, so with no worker running this answers true at once.
    return t.changed.wait_for(lock, timeout, [&] { return t.running == 0; });
}

}  // namespace qv::marketdata
