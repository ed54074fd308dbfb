/*
 * Passes each log line to an installed sink or, without one, to standard error, with one mutex
 * guarding both.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace qv {

namespace {
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}
Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::write(const QString& line)
{
    std::lock_guard lock(logMutex());
    if (currentSink()) {
        // The sink runs with the lock held, so it must not log or change the sink itself.
        currentSink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "Quorvane: %s\n", bytes.constData());
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard lock(logMutex());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

}  // namespace qv
