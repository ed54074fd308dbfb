#pragma once

#include <functional>

namespace qv {

// Hands work to the main thread (the thread of the QCoreApplication), whose event loop runs it.
// The posting thread touches no Qt object: calls travel through a queue under a lock of our own,
// so whatever the poster wrote before posting is visible to the call. The bridge is made with
// the application object; posting before there is one is an internal error.
class MainThread {
public:
    static bool isMainThread();

    // Queues the call and returns at once; calls run in the order they were posted. An exception
    // that leaves a call is logged and goes no further.
    static void post(std::function<void()> call);

    // Runs the call on the main thread and waits until it returned; on the main thread itself it
    // runs the call directly. An exception that leaves the call is raised again in the caller.
    static void runAndWait(const std::function<void()>& call);
};

}  // namespace qv
