#pragma once

#include <chrono>
#include <functional>

namespace qv::marketdata {

// Detached worker threads that the process can still wait for: when the application is about to
// quit, it waits a bounded time for running workers, so none is left writing while the
// application object and the price database go away.
class WorkerThreads {
public:
    // Starts a detached thread running the work, which must not throw. Raises std::system_error
    // when no thread can be started.
    static void startDetached(std::function<void()> work);

    static int runningCount();

    // Waits until no worker runs or the time is up; answers whether none runs.
    static bool waitForAll(std::chrono::milliseconds timeout);
};

}  // namespace qv::marketdata
