#include "MainThread.h"

#include "Exception.h"
#include "ExceptionLog.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace qv {

namespace {

void runLogged(const std::function<void()>& call) noexcept
{
    try {
        call();
    } catch (...) {
        logCurrentException();
    }
}

// Lives on the main thread, made when the application object is. A posting thread touches no Qt
// object: it queues the call under our own lock and wakes the main thread through an event file
// descriptor, which a socket notifier watches. Calls run one at a time from the front of the
// queue, so they keep their order even when one of them spins a nested event loop.
class Bridge : public QObject {
public:
    Bridge() : wakeUp_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        QV_ASSERT(wakeUp_ >= 0, QStringLiteral("The main thread cannot be woken up."));
        notifier_ = new QSocketNotifier(wakeUp_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Bridge::runWaiting);
    }
    ~Bridge() override { ::close(wakeUp_); }

    void enqueue(std::function<void()> call)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(call));
        }
        const uint64_t one = 1;
        while (::write(wakeUp_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

private:
    void runWaiting()
    {
        uint64_t count = 0;
        while (::read(wakeUp_, &count, sizeof count) < 0 && errno == EINTR) {
        }
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return;
                call = std::move(queue_.front());
                queue_.pop_front();
            }
            runLogged(call);
        }
    }

    int wakeUp_;
    QSocketNotifier* notifier_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

std::atomic<Bridge*> bridgeInstance{nullptr};
std::thread::id mainThreadId;

void makeBridge()
{
    mainThreadId = std::this_thread::get_id();
    bridgeInstance.store(new Bridge(), std::memory_order_release);  // lives as long as the process
}
Q_COREAPP_STARTUP_FUNCTION(makeBridge)

Bridge& bridge()
{
    Bridge* b = bridgeInstance.load(std::memory_order_acquire);
    QV_ASSERT(b != nullptr, QStringLiteral("There is no application object to run calls on the main thread."));
    return *b;
}

}  // namespace

bool MainThread::isMainThread()
{
    return bridgeInstance.load(std::memory_order_acquire) != nullptr && std::this_thread::get_id() == mainThreadId;
}

void MainThread::post(std::function<void()> call)
{
    bridge().enqueue(std::move(call));
}

void MainThread::runAndWait(const std::function<void()>& call)
{
    if (isMainThread()) {
        call();
        return;
    }
    struct Handshake {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr failure;
    };
    auto handshake = std::make_shared<Handshake>();
    post([handshake, &call] {
        std::exception_ptr failure;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        // The failure changes hands under the lock and the waiting thread ends up its only
        // owner, so the exception is never released on this thread while the caller reads it.
        std::lock_guard lock(handshake->mutex);
        handshake->failure = std::move(failure);
        handshake->finished = true;
        handshake->done.notify_all();
    });
    std::exception_ptr failure;
    {
        std::unique_lock lock(handshake->mutex);
        handshake->done.wait(lock, [&] { return handshake->finished; });
        failure = std::move(handshake->failure);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace qv
