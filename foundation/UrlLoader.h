#pragma once

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <optional>

namespace qv {

// Loads the bytes behind an address synchronously on the calling thread, which is meant to be a
// worker thread: web addresses (http, https) through a network manager of the call's own with a
// local event loop, file addresses from the file. No cache is read or written.
class UrlLoader {
public:
    static constexpr std::chrono::milliseconds StandardTimeout{30000};

    // The reply, or nothing when none came: no connection, no answer within the time-out (no
    // byte for that long), a missing or unreadable file, an address of another kind, or loads
    // aborted. A web reply's status is not examined: an error page is a reply like any other.
    static std::optional<QByteArray> load(const QUrl& url);
    static std::optional<QByteArray> load(const QUrl& url, std::chrono::milliseconds timeout);

    // The time-out of load(url), StandardTimeout unless a test shortened it. Answers the old one.
    static std::chrono::milliseconds setTimeout(std::chrono::milliseconds timeout);

    // Ends every load that is running and makes every later one fail at once: the application is
    // about to quit and waits for its workers.
    static void abortAll();
    // Loads work again: for tests that play the application's quit.
    static void resetAbort();
};

}  // namespace qv
