#pragma once

#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/PriceDataSet.h"
#include "marketdata/RandomSource.h"
#include "tests/common/TestSupport.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>

namespace qv::test {

// Processes events until the condition holds or the time is up; answers the condition.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);

// Waits until no worker thread runs and every arrival they posted has been handled.
void drainWorkers();

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

// Records every delegate report as one line, checking that it arrives on the main thread:
// "begin", "progress 20", "fail AAA: reason", "finish", "failed: reason", "cancel".
class ReportRecorder : public marketdata::DataSetFactoryDelegate {
public:
    void dataSetFactoryDidBeginCreatingDataSets(marketdata::DataSetFactory& factory) override;
    void dataSetFactoryDidMakeProgressCreatingDataSets(marketdata::DataSetFactory& factory, float percent) override;
    void dataSetFactoryDidFailCreatingDataSetForStockName(marketdata::DataSetFactory& factory, const QString& stockName,
                                                          const QString& reason) override;
    void dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory) override;
    void dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory& factory,
                                                         const QString& reason) override;
    void dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory) override;

    QStringList reports;
    QList<float> percents;
    bool offMainThread = false;
    bool ended() const;  // a finish, total failure or cancel arrived

private:
    void note(const QString& line);
};

// A source whose primitive waits until the test releases its ticker, then answers as scripted.
// It records the order in which tickers entered, the bounds they got and the highest number of
// primitives running at once.
class GatedSource : public marketdata::DataSetFactory {
public:
    enum class Outcome { Set, NoSet, NoSetWithoutText, Failure, Boom, StdException, NonException };

    void script(const QString& ticker, Outcome outcome);
    void release(const QString& ticker);
    void releaseAll();  // also every ticker that enters later

    QStringList entered() const;
    int running() const;
    int maxRunning() const;
    QPair<DateBound, DateBound> boundsOf(const QString& ticker) const;
    bool waitForEntered(int count, int milliseconds = 10000) const;

    std::shared_ptr<marketdata::PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate,
                                                                             const DateBound& endDate,
                                                                             const QString& stockString,
                                                                             QString& failureString) override;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QMap<QString, Outcome> outcomes_;
    QSet<QString> released_;
    bool releaseAll_ = false;
    QStringList entered_;
    QMap<QString, QPair<DateBound, DateBound>> bounds_;
    int running_ = 0;
    int maxRunning_ = 0;
};

// Draws that the test fixes.
class ConstantRandom : public marketdata::RandomSource {
public:
    explicit ConstantRandom(uint32_t value) : value_(value) {}
    uint32_t next31() override { return value_; }

private:
    uint32_t value_;
};

using SeededRandom = marketdata::SeededRandomSource;

// Installs a generator for the lifetime of the object.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::shared_ptr<marketdata::RandomSource> source);
    ~ScopedRandomSource();

private:
    std::shared_ptr<marketdata::RandomSource> previous_;
};

// Sets user defaults for the lifetime of the object and removes them afterwards.
class ScopedDefaults {
public:
    explicit ScopedDefaults(const QVariantMap& values);
    ~ScopedDefaults();

private:
    QStringList keys_;
};

// A program run in a mount namespace of its own, after a shell script has set up its mounts
// there (a read-only folder, a small full file system): the machine's own mounts stay as they
// are. Root makes the namespace directly; anyone else through a user namespace.
class PrivateMounts {
public:
    // Empty when this machine can make private mounts; otherwise why it cannot.
    static QString unavailableReason();
    // The program and arguments that run `program arguments` once `setup` has run.
    static QStringList command(const QString& setup, const QString& program, const QStringList& arguments);
    // A path quoted for the setup script.
    static QString quoted(const QString& path);
    // Setup scripts: the folder made read-only where it stands; a full file system of a few
    // kilobytes mounted on the folder.
    static QString readOnly(const QString& folder);
    static QString fullDisk(const QString& folder);
};

// The tickers' days as "yyyy-MM-dd".
QStringList dayTexts(const marketdata::PriceDataSet& set);
// One text per bar: "yyyy-MM-dd OPEN HIGH LOW CLOSE VOLUME", each price in its shortest form
// ("2005-01-04 6.15 6.3 6.1 6.25 2400000").
QStringList barTexts(const marketdata::PriceDataSet& set);

// What a source's primitive answered for one stock, asked on the calling thread.
struct Fetched {
    std::shared_ptr<marketdata::PriceDataSet> set;
    QString failure;
};
Fetched fetchOne(marketdata::DataSetFactory& source, const DateBound& start, const DateBound& end,
                 const QString& ticker);
// Expects either the failure text and no set, or (with an empty failure) a set with these bars
// and the requested bounds.
void expectFetched(const Fetched& fetched, const QStringList& bars, const QString& failure, const DateBound& start,
                   const DateBound& end, const char* what);

// A reply of the historical-quotes service for 2005-01-03 to 2005-01-05, newest day first; the
// adjusted close of 2005-01-04 is half its close.
extern const QByteArray sampleQuotesReply;

// Fixes the clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& now);
    ~ScopedClock();

private:
    Clock::Source previous_;
};

}  // namespace qv::test
