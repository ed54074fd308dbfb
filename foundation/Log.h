#pragma once

#include <QString>
#include <functional>

namespace qv {

// The system log. There are no levels: a line is written or it is not. Tests can capture the
// lines by installing a sink.
class Log {
public:
    using Sink = std::function<void(const QString&)>;

    static void write(const QString& line);
    // Installs a sink (an empty one restores the standard error stream) and returns the old one.
    static Sink setSink(Sink sink);
};

}  // namespace qv
