#pragma once

// Helpers of the tests of the application's services (start, plug-ins, preferences).
#include "app/UrlOpener.h"
#include "foundation/Log.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace qv::test {

// Collects the log lines written during its lifetime.
class LogCapture {
public:
    LogCapture()
    {
        previous_ = Log::setSink([this](const QString& line) { lines << line; });
    }
    ~LogCapture() { Log::setSink(previous_); }
    QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(prefix)) found << line;
        return found;
    }

    QStringList lines;

private:
    Log::Sink previous_;
};

// Records the addresses the application would have opened, and takes their place for its lifetime.
class RecordingUrlOpener : public app::UrlOpener {
public:
    RecordingUrlOpener() { app::UrlOpener::setShared(this); }
    ~RecordingUrlOpener() override { app::UrlOpener::setShared(nullptr); }
    void openUrl(const QUrl& url) override { opened << url; }

    QList<QUrl> opened;
};

}  // namespace qv::test
