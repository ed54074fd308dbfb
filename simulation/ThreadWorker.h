#pragma once

#include <QString>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace qv::sim {

// Runs one long task on a thread of its own, then delivers the end call, with the task's
// result, to the main thread, which must be the thread that started the worker; the worker
// thread waits until the end call has returned. The end call reaches the main thread after every
// call that the task handed to it before. The worker holds the target until then and lets go of
// it on the main thread, so a target is never destroyed on the worker thread.
class ThreadWorker : public std::enable_shared_from_this<ThreadWorker> {
public:
    // A task that takes the argument and the worker; one that takes only the argument ignores
    // the second.
    using Task = std::function<std::any(std::any& argument, ThreadWorker& worker)>;
    using DidEnd = std::function<void(std::any& result)>;

    // Nothing, with a log line naming the target and the task, when there is no task.
    static std::shared_ptr<ThreadWorker> workOn(std::shared_ptr<void> target, const QString& targetDescription,
                                                Task task, const QString& taskName, std::any argument,
                                                DidEnd didEnd = {});

    ~ThreadWorker();
    ThreadWorker(const ThreadWorker&) = delete;
    ThreadWorker& operator=(const ThreadWorker&) = delete;

    // Marks the worker as cancelled, once; the task is not told, and may ask.
    void markAsCancelled();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire) == 1; }

    static QString description();
    // Workers whose thread has not yet been taken back by the main thread.
    static int liveWorkerCount();

private:
    ThreadWorker(std::shared_ptr<void> target, Task task, std::any argument, DidEnd didEnd);
    void runPrimaryTask();
    void finish();

    std::shared_ptr<void> target_;
    Task task_;
    std::any argument_;
    DidEnd didEnd_;
    std::atomic<int> cancelled_{0};
    std::thread thread_;
};

}  // namespace qv::sim
