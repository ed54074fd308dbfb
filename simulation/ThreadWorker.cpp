/*
 * Runs a task on its own thread and brings its end back to the main thread in two steps: the end
 * call, for which the worker thread waits, and then a posted finish that joins the thread and lets
 * go of everything the worker held. The worker keeps itself alive meanwhile, first through the
 * thread's lambda and then through the posted one, so the caller may drop the returned pointer.
 * Exceptions from the task or the end call are logged and go no further.
 */
#include "ThreadWorker.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"

namespace qv::sim {

namespace {
std::atomic<int> liveWorkers{0};

void logFailure(const char* where, const std::exception_ptr& failure)
{
    // Rethrowing is how the type behind an exception_ptr is recovered, so each kind can log as
    // much as it knows.
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        Log::write(QStringLiteral("\nThreadWorker reports: %1 failed.\n%2\n%3").arg(QLatin1String(where), e.name(), e.reason()));
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("\nThreadWorker reports: %1 failed.\n%2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
    } catch (...) {
        Log::write(QStringLiteral("\nThreadWorker reports: %1 failed.").arg(QLatin1String(where)));
    }
}
}  // namespace

ThreadWorker::ThreadWorker(std::shared_ptr<void> target, Task task, std::any argument, DidEnd didEnd)
    : target_(std::move(target)), task_(std::move(task)), argument_(std::move(argument)), didEnd_(std::move(didEnd))
{
}

// Destroying a std::thread that is still joinable would terminate the process, hence the detach.
ThreadWorker::~ThreadWorker()
{
    // Only reached once the main thread has taken the thread back (or it never started).
    if (thread_.joinable()) thread_.detach();
}

std::shared_ptr<ThreadWorker> ThreadWorker::workOn(std::shared_ptr<void> target, const QString& targetDescription,
                                                   Task task, const QString& taskName, std::any argument,
                                                   DidEnd didEnd)
{
    if (!task) {
        Log::write(QStringLiteral("\nThreadWorker reports: Target %1 does not respond to selector %2.")
                       .arg(targetDescription, taskName));
        return nullptr;
    }
    QV_ASSERT(MainThread::isMainThread(), QStringLiteral("A thread worker is started on the main thread."));
    std::shared_ptr<ThreadWorker> worker(
        new ThreadWorker(std::move(target), std::move(task), std::move(argument), std::move(didEnd)));
    liveWorkers.fetch_add(1, std::memory_order_acq_rel);
    // The main thread cannot take the thread back before this returns to its event loop, so
    // the thread object is in place by then.
    worker->thread_ = std::thread([self = worker] { self->runPrimaryTask(); });
    return worker;
}

void ThreadWorker::runPrimaryTask()
{
    // An exception that left the thread function would terminate the process. A task that throws
    // leaves the result empty, and the end call still runs with it.
    std::any result;
    try {
        result = task_(argument_, *this);
    } catch (...) {
        logFailure("The task", std::current_exception());
    }
    if (didEnd_) {
        try {
            // The result lives on this thread's stack; lending it by reference works only because
            // this thread waits for the call to return.
            MainThread::runAndWait([this, &result] { didEnd_(result); });
        } catch (...) {
            logFailure("The end call", std::current_exception());
        }
    }
    // The posted copy of the shared pointer carries the worker over to the main thread after this
    // thread's own reference is gone.
    MainThread::post([self = shared_from_this()] { self->finish(); });
}

void ThreadWorker::finish()
{
    if (thread_.joinable()) thread_.join();  // the thread has nothing left to do but end
    // Clearing the callables also destroys what they captured, here on the main thread, even if
    // someone still holds the worker.
    task_ = nullptr;
    didEnd_ = nullptr;
    argument_.reset();
    target_.reset();
    liveWorkers.fetch_sub(1, std::memory_order_acq_rel);
}

void ThreadWorker::markAsCancelled()
{
    // Only the step from 0 to 1 is made, so a repeated call changes nothing.
    int expected = 0;
    cancelled_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
}

QString ThreadWorker::description()
{
    return QStringLiteral("ThreadWorker 1.0: runs one task on a thread of its own and hands its end to the main thread.");
}

int ThreadWorker::liveWorkerCount()
{
    return liveWorkers.load(std::memory_order_acquire);
}

}  // namespace qv::sim
