/*
 * Holds the shared tools of the market data tests: waiting for events and workers, recording logs
 * and delegate reports, a data source the test can hold and script, temporary replacements of
 * global state, private mounts and text forms of price sets. Work done on worker threads reports
 * back through the main thread, so a test has to pump events with waitUntil or drainWorkers before
 * it looks at what was recorded. The scoped classes install their replacement in the constructor
 * and undo it in the destructor, so nested ones must end in reverse order.
 */
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"
#include "foundation/UserDefaults.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/WorkerThreads.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <charconv>
#include <stdexcept>
#include <unistd.h>

namespace qv::test {

using namespace qv::marketdata;

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the clock, so one that already holds succeeds even with 0 ms,
    // and events handled in the last round still count.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void drainWorkers()
{
    WorkerThreads::waitForAll(std::chrono::seconds(20));
    // Arrivals posted before a worker ended are queued by now; a marker posted last runs after them.
    bool done = false;
    MainThread::post([&done] { done = true; });
    waitUntil([&] { return done; });
}

LogCapture::LogCapture()
{
    // The sink may be called from worker threads, hence the lock. It holds this object's address,
    // so the destructor has to replace it before the lines go away.
    Log::setSink([this](const QString& line) {
        std::lock_guard lock(mutex_);
        lines_ << line;
    });
}

LogCapture::~LogCapture()
{
    Log::setSink({});
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

void ReportRecorder::note(const QString& line)
{
    // A report from the wrong thread is still recorded; the flag stays set, so a test can check it
    // once at the end.
    if (!MainThread::isMainThread()) offMainThread = true;
    reports << line;
}

bool ReportRecorder::ended() const
{
    // The prefix "failed" keeps the total failure apart from that of one stock: "failed: why" ends
    // the run, while "fail AAA: why" has a space in that place and does not.
    for (const QString& r : reports)
        if (r == QStringLiteral("finish") || r.startsWith(QStringLiteral("failed")) || r == QStringLiteral("cancel"))
            return true;
    return false;
}

void ReportRecorder::dataSetFactoryDidBeginCreatingDataSets(DataSetFactory&)
{
    note(QStringLiteral("begin"));
}

void ReportRecorder::dataSetFactoryDidMakeProgressCreatingDataSets(DataSetFactory&, float percent)
{
    percents << percent;
    // Six significant digits keep the text readable, so 33.333332 becomes "progress 33.3333";
    // percents keeps the value as it came.
    note(QStringLiteral("progress %1").arg(QString::number(percent, 'g', 6)));
}

void ReportRecorder::dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory&, const QString& stockName,
                                                                      const QString& reason)
{
    // Both texts go in with one call, so a percent sign and digit inside the stock name is not
    // taken for a placeholder.
    note(QStringLiteral("fail %1: %2").arg(stockName, reason));
}

void ReportRecorder::dataSetFactoryDidFinishCreatingDataSets(DataSetFactory&)
{
    note(QStringLiteral("finish"));
}

void ReportRecorder::dataSetFactoryDidFailCreatingDataSetsWithReason(DataSetFactory&, const QString& reason)
{
    note(QStringLiteral("failed: %1").arg(reason));
}

void ReportRecorder::dataSetFactoryDidCancelCreatingDataSets(DataSetFactory&)
{
    note(QStringLiteral("cancel"));
}

void GatedSource::script(const QString& ticker, Outcome outcome)
{
    // The outcome is read only once the ticker passes the gate, so it may still be set or changed
    // while a primitive is waiting. A ticker without a script yields a set.
    std::lock_guard lock(mutex_);
    outcomes_.insert(ticker, outcome);
}

void GatedSource::release(const QString& ticker)
{
    std::lock_guard lock(mutex_);
    // A released ticker stays released, so a later request for it passes without waiting.
    released_.insert(ticker);
    changed_.notify_all();
}

void GatedSource::releaseAll()
{
    std::lock_guard lock(mutex_);
    releaseAll_ = true;
    changed_.notify_all();
}

QStringList GatedSource::entered() const
{
    std::lock_guard lock(mutex_);
    return entered_;
}

int GatedSource::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

int GatedSource::maxRunning() const
{
    std::lock_guard lock(mutex_);
    return maxRunning_;
}

QPair<DateBound, DateBound> GatedSource::boundsOf(const QString& ticker) const
{
    std::lock_guard lock(mutex_);
    return bounds_.value(ticker);
}

bool GatedSource::waitForEntered(int count, int milliseconds) const
{
    // Counts entries since the start, including primitives that have already ended. The answer is
    // false when the time runs out first.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return entered_.size() >= count; });
}

std::shared_ptr<PriceDataSet> GatedSource::createPriceDataSetForStartDate(const DateBound& startDate,
                                                                          const DateBound& endDate,
                                                                          const QString& stockString,
                                                                          QString& failureString)
{
    // Runs on the caller's thread and blocks there until release() or releaseAll() lets the ticker
    // through; a test that forgets to release leaves that thread waiting.
    Outcome outcome;
    {
        std::unique_lock lock(mutex_);
        entered_ << stockString;
        bounds_.insert(stockString, {startDate, endDate});
        ++running_;
        // Primitives held at the gate count as running, so with nothing released this shows how
        // many the caller starts side by side.
        maxRunning_ = std::max(maxRunning_, running_);
        // Wakes waitForEntered(), which shares the condition variable with the gate below.
        changed_.notify_all();
        // The wait gives up the mutex, so other tickers can enter and the test can use the
        // accessors meanwhile.
        changed_.wait(lock, [&] { return releaseAll_ || released_.contains(stockString); });
        --running_;
        outcome = outcomes_.value(stockString, Outcome::Set);
    }
    switch (outcome) {
    case Outcome::Set: {
        // The set carries the requested bounds and one fixed bar of 2005-01-03, whether or not
        // that day lies within them.
        auto set = std::make_shared<PriceDataSet>(Stock(stockString), startDate, endDate);
        set->addDataEntry(PriceDataEntry(midnight(2005, 1, 3), 1, 2, 0.5f, 1.5f, 100));
        return set;
    }
    case Outcome::NoSet:
        failureString = QStringLiteral("fail %1").arg(stockString);
        return nullptr;
    // failureString is left as the caller passed it, so the caller sees a missing set without an
    // explanation.
    case Outcome::NoSetWithoutText:
        return nullptr;
    case Outcome::Failure:
        // The text is filled in before the throw, so the caller has both an exception and a
        // failure text; the outcomes below throw without one.
        failureString = QStringLiteral("quiet %1").arg(stockString);
        throw Exception(QStringLiteral("Failure"), QStringLiteral("not logged"));
    case Outcome::Boom:
        throw Exception(QStringLiteral("Boom"), QStringLiteral("why"));
    case Outcome::StdException:
        throw std::runtime_error("broken");
    case Outcome::NonException:
        // An int is no std::exception, so of the usual handlers just a catch-all gets it.
        throw 42;
    }
    return nullptr;
}

ScopedRandomSource::ScopedRandomSource(std::shared_ptr<RandomSource> source)
    : previous_(RandomWalkDataSetFactory::setRandomSource(std::move(source)))
{
}

ScopedRandomSource::~ScopedRandomSource()
{
    // The setter returned the former generator on installation, and that one goes back in.
    RandomWalkDataSetFactory::setRandomSource(previous_);
}

ScopedDefaults::ScopedDefaults(const QVariantMap& values)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto it = values.begin(); it != values.end(); ++it) {
        defaults.setObject(it.value(), it.key());
        keys_ << it.key();
    }
}

ScopedDefaults::~ScopedDefaults()
{
    // The keys are removed; a value that stood under one of them before is not brought back.
    for (const QString& key : keys_) UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

namespace {
QStringList unshare()
{
    QStringList command{QStringLiteral("unshare"), QStringLiteral("--mount")};
    // Mapping the user to root in a new user namespace gives the right to mount inside it.
    if (::geteuid() != 0) command << QStringLiteral("--map-root-user");
    return command;
}
}  // namespace

QString PrivateMounts::unavailableReason()
{
    // The probe runs once per process and its answer is kept, so each test can ask cheaply. It
    // makes a full file system and succeeds only if writing one more file there fails, which
    // proves the mount took effect.
    static const QString reason = [] {
        QTemporaryDir dir;
        QProcess probe;
        // Error output is merged in so that the reason returned can quote it.
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // A full file system mounted where only this program sees it: nothing more fits on it.
        const QStringList c = command(fullDisk(dir.path()) + QStringLiteral(" && ! { echo more > ")
                                          + quoted(dir.filePath(QStringLiteral("more"))) + QStringLiteral("; } 2>/dev/null"),
                                      QStringLiteral("true"), {});
        probe.start(c.first(), c.mid(1));
        if (!probe.waitForStarted(10000)) return QStringLiteral("the unshare program cannot be started");
        probe.waitForFinished(10000);
        if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return QString();
        return QStringLiteral("this machine cannot make a private mount namespace (unshare --mount): ")
            + QString::fromLocal8Bit(probe.readAll()).trimmed();
    }();
    return reason;
}

QStringList PrivateMounts::command(const QString& setup, const QString& program, const QStringList& arguments)
{
    // The word after the script becomes $0 and the rest become $@, so program and arguments reach
    // exec without being parsed by the shell: an argument "a b" stays one. A failing setup keeps
    // the program from starting, and exec makes its exit code that of the whole command.
    return unshare() + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                   setup + QStringLiteral(" && exec \"$0\" \"$@\""), program}
        + arguments;
}

QString PrivateMounts::quoted(const QString& path)
{
    QString text = path;
    // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped
    // quote added and the text reopened: a'b becomes 'a'\''b'.
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString PrivateMounts::readOnly(const QString& folder)
{
    const QString f = quoted(folder);
    // Binding the folder onto itself makes it a mount point; the remount with bind then makes just
    // that mount read-only, not the file system beneath it.
    return QStringLiteral("mount --bind %1 %1 && mount -o remount,bind,ro %1 %1").arg(f);
}

QString PrivateMounts::fullDisk(const QString& folder)
{
    const QString f = quoted(folder);
    // dd writes 4k blocks until the 16k are used up and then fails for lack of space; the closing
    // true hides that failure so the chain of commands goes on.
    return QStringLiteral("mount -t tmpfs -o size=16k tmpfs %1 && { dd if=/dev/zero of=%1/filler bs=4k 2>/dev/null; true; }")
        .arg(f);
}

QStringList dayTexts(const PriceDataSet& set)
{
    QStringList days;
    for (const PriceDataEntry& e : set.entries()) days << e.date.toString(QStringLiteral("yyyy-MM-dd"));
    return days;
}

QStringList barTexts(const PriceDataSet& set)
{
    const auto number = [](float value) {
        char buffer[32];
        // to_chars gives the shortest digits that read back as the same float, so 6.3f is "6.3"
        // rather than 6.30000019. It writes no terminating zero, so the length comes from the end
        // pointer.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
    };
    QStringList bars;
    for (const PriceDataEntry& e : set.entries())
        bars << QStringList{e.date.toString(QStringLiteral("yyyy-MM-dd")), number(e.open), number(e.high),
                            number(e.low), number(e.close), QString::number(e.volume)}
                    .join(QLatin1Char(' '));
    return bars;
}

Fetched fetchOne(DataSetFactory& source, const DateBound& start, const DateBound& end, const QString& ticker)
{
    Fetched f;
    f.set = source.createPriceDataSetForStartDate(start, end, ticker, f.failure);
    return f;
}

void expectFetched(const Fetched& fetched, const QStringList& bars, const QString& failure, const DateBound& start,
                   const DateBound& end, const char* what)
{
    EXPECT_EQ(fetched.failure, failure) << what;
    // With a failure text expected, the bars and bounds passed in are not looked at.
    if (!failure.isEmpty()) {
        EXPECT_FALSE(fetched.set) << what;
        return;
    }
    // Must be an ASSERT, since the lines below dereference the set.
    ASSERT_TRUE(fetched.set) << what;
    EXPECT_EQ(barTexts(*fetched.set), bars) << what;
    EXPECT_EQ(fetched.set->startDate(), start) << what;
    EXPECT_EQ(fetched.set->endDate(), end) << what;
}

// Adjusting the prices of 4 January by 6.25 / 12.50 = 0.5 gives 6.15, 6.3, 6.1 and 6.25, and
// dividing the volume by it gives 2400000. On the other two days close and adjusted close agree,
// so the factor is 1.
const QByteArray sampleQuotesReply = "Date,Open,High,Low,Close,Volume,Adj Close\n"
                                     "5-Jan-05,12.50,12.80,12.40,12.70,1500000,12.70\n"
                                     "4-Jan-05,12.30,12.60,12.20,12.50,1200000,6.25\n"
                                     "3-Jan-05,12.00,12.40,11.90,12.30,1000000,12.30\n";

// The time is captured by value, so each reading of the clock gives the same moment until the
// former source is put back.
ScopedClock::ScopedClock(const QDateTime& now) : previous_(Clock::setSource([now] { return now; })) {}

ScopedClock::~ScopedClock()
{
    Clock::setSource(previous_);
}

}  // namespace qv::test
