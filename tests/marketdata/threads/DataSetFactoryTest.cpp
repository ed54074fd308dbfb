// The threaded creation of price data sets, driven by a source that the test holds and releases.
#include "MarketDataTestSupport.h"

#include "foundation/CalendarDate.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/StockList.h"
#include "marketdata/WorkerThreads.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;
using Outcome = GatedSource::Outcome;

namespace {

// Drives the factory step by step: a worker waits inside the source until the test releases its
// ticker, and what the factory reports is collected in the recorder. Reports are delivered on the
// main thread, where the tests also run, so they arrive only while a test waits with waitUntil and
// not between two plain statements.
class DataSetFactoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Whatever a failed expectation left waiting, no worker may outlive the test.
        source->releaseAll();
        // This must follow the release, since a worker still held by the source would never finish
        // and the wait could not end.
        drainWorkers();
    }

    // Starts a request for the tickers, each asked from 2005-01-03 to 2005-01-31.
    void start(const QString& tickers, int starts = -1, int ends = -1)
    {
        const StockList list(QStringLiteral("Test"), tickers);
        // A count of -1 stands for one bound per ticker. Other counts make the date lists shorter
        // or longer than the stock list, which the test of the shortest list needs.
        const auto n = static_cast<int>(list.stocks().size());
        source->setDelegate(recorder);
        source->createPriceDataSetsForStartDates(QList<DateBound>(starts < 0 ? n : starts, midnight(2005, 1, 3)),
                                                 QList<DateBound>(ends < 0 ? n : ends, midnight(2005, 1, 31)), list);
    }

    // Releases one ticker and waits until its arrival has been reported.
    void releaseAndWait(const QString& ticker)
    {
        // The wait is for growth of the list and not for a certain report, so it serves progress,
        // failure and finish alike.
        const qsizetype before = recorder->reports.size();
        source->release(ticker);
        ASSERT_TRUE(waitUntil([&] { return recorder->reports.size() > before; })) << ticker.toStdString();
    }

    // The sets are listed as the factory returns them, without sorting, so that tests can check
    // their order too.
    QStringList tickersOfSets() const
    {
        QStringList out;
        for (const PriceDataSetPtr& s : source->availablePriceDataSets()) out << s->stock().tickerString();
        return out;
    }

    std::shared_ptr<GatedSource> source = std::make_shared<GatedSource>();
    std::shared_ptr<ReportRecorder> recorder = std::make_shared<ReportRecorder>();
};

TEST_F(DataSetFactoryTest, GroupsOfFourStartOnlyAfterEveryReportOfTheGroup)
{
    start(QStringLiteral("A B C D E F G H I"));
    ASSERT_TRUE(source->waitForEntered(4));
    // The wait above shows that four have entered, not that a fifth stays out. The pause gives a
    // fifth worker started too early the time to show itself.
    QThread::msleep(100);
    EXPECT_EQ(source->entered().size(), 4);

    // The releases skip B, so the group is out of order as well as incomplete: what counts is the
    // number of arrivals, not which stock came last.
    releaseAndWait(QStringLiteral("C"));
    releaseAndWait(QStringLiteral("A"));
    releaseAndWait(QStringLiteral("D"));
    // Three of four have reported; the fifth stock must still wait for the fourth.
    waitUntil([] { return false; }, 300);
    // The wait above has a condition that never holds, so it runs for its full time while the main
    // thread goes on handling reports. A plain sleep would hold back the very calls that might
    // start the next group too early.
    EXPECT_EQ(source->entered().size(), 4);

    releaseAndWait(QStringLiteral("B"));
    ASSERT_TRUE(source->waitForEntered(8));
    QThread::msleep(100);
    EXPECT_EQ(source->entered().size(), 8);
    EXPECT_EQ(source->maxRunning(), 4);

    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));
    QStringList second = source->entered().mid(4, 4);  // the threads of a group enter in any order
    second.sort();
    EXPECT_EQ(second, QStringList({"E", "F", "G", "H"}));
    // The ninth stock is a group by itself and can only enter after all of the second group, so
    // its place is fixed although the order inside a group is not.
    EXPECT_EQ(source->entered().last(), QStringLiteral("I"));
    EXPECT_EQ(source->maxRunning(), 4);
    EXPECT_FALSE(recorder->offMainThread);
}

TEST_F(DataSetFactoryTest, FiveStocksReportInPercentAndKeepStockOrderWhateverTheArrivalOrder)
{
    start(QStringLiteral("A B C D E"));
    ASSERT_TRUE(source->waitForEntered(4));
    // The first group arrives in reverse, which makes the order of arrival differ from the order
    // of the stocks. E belongs to the second group and is released last.
    for (const char* t : {"D", "C", "B", "A"}) releaseAndWait(QString::fromLatin1(t));
    releaseAndWait(QStringLiteral("E"));

    // Each of five arrivals is worth 100 / 5 = 20 percent. The last one is reported as "finish" in
    // place of "progress 100", which leaves four progress reports.
    EXPECT_EQ(recorder->reports,
              QStringList({"begin", "progress 20", "progress 40", "progress 60", "progress 80", "finish"}));
    ASSERT_EQ(recorder->percents.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(recorder->percents[i], 20.0f * float(i + 1));
    // The sets follow the stock list although they arrived as D, C, B, A, E.
    EXPECT_EQ(tickersOfSets(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_FALSE(source->failuresDidOccur());
    EXPECT_TRUE(source->failureReasons().isEmpty());
}

TEST_F(DataSetFactoryTest, FailuresAreReportedBeforeTheirProgressAndTheRestFinishes)
{
    // B fails with a text of its own and C with none, so for C the factory has to supply a
    // sentence that names the ticker.
    source->script(QStringLiteral("B"), Outcome::NoSet);
    source->script(QStringLiteral("C"), Outcome::NoSetWithoutText);
    start(QStringLiteral("A B C"));
    ASSERT_TRUE(source->waitForEntered(3));
    releaseAndWait(QStringLiteral("B"));
    releaseAndWait(QStringLiteral("A"));
    releaseAndWait(QStringLiteral("C"));

    // A failed stock counts as an arrival: B is the first of three and brings the progress to
    // 33.3333. C arrives last, so its failure is followed by "finish" and not by another progress.
    // One set is enough for the request to count as finished.
    EXPECT_EQ(recorder->reports, QStringList({"begin", "fail B: fail B", "progress 33.3333", "progress 66.6667",
                                              "fail C: No data could be retrieved for 'C'.", "finish"}));
    EXPECT_EQ(tickersOfSets(), QStringList({"A"}));
    EXPECT_TRUE(source->failuresDidOccur());
    EXPECT_EQ(source->failureReasons(),
              QStringList({"fail B", "No data could be retrieved for 'C'."}));
}

TEST_F(DataSetFactoryTest, NoSetAtAllIsATotalFailureWithTheFixedReason)
{
    for (const char* t : {"A", "B"}) source->script(QString::fromLatin1(t), Outcome::NoSet);
    start(QStringLiteral("A B"));
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));
    drainWorkers();

    // The five reports are the beginning, two failures, one progress after the first arrival, and
    // the total failure that takes the place of "finish".
    ASSERT_EQ(recorder->reports.size(), 5);
    EXPECT_EQ(recorder->reports.last(), QStringLiteral("failed: ") + DataSetFactory::NoDataSetsCreatedReason);
    EXPECT_EQ(DataSetFactory::NoDataSetsCreatedReason,
              QStringLiteral("No data sets could be created. Try changing to another data source and/or check that "
                             "the tickers entered are valid."));
    EXPECT_FALSE(recorder->reports.contains(QStringLiteral("finish")));
    EXPECT_TRUE(source->availablePriceDataSets().isEmpty());
    // The reasons of the single stocks stay available; the fixed text of the total failure is not
    // added to them.
    EXPECT_EQ(source->failureReasons().size(), 2);
}

TEST_F(DataSetFactoryTest, CancelIsReportedAtOnceAndNothingFollows)
{
    start(QStringLiteral("A B C D E"));
    ASSERT_TRUE(source->waitForEntered(4));
    releaseAndWait(QStringLiteral("A"));

    source->cancelDataSetCreation();
    // There is no wait between the call and this check: the cancel report is made inside
    // cancelDataSetCreation() itself, while B, C and D are still held by the source.
    EXPECT_EQ(recorder->reports, QStringList({"begin", "progress 20", "cancel"}));

    // The three held workers now complete after the cancel, and their results must be dropped.
    // Draining lets them end, and the wait after it lets the main thread handle calls they have
    // already posted, so a late report would be seen.
    source->releaseAll();
    drainWorkers();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(recorder->reports, QStringList({"begin", "progress 20", "cancel"}));
    EXPECT_EQ(source->entered().size(), 4);  // no further group started
    // Even the set of A, which arrived before the cancel, is no longer offered.
    EXPECT_TRUE(source->availablePriceDataSets().isEmpty());
}

TEST_F(DataSetFactoryTest, CancelAfterTheEndReportsNothing)
{
    start(QStringLiteral("A"));
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));
    // The request is over, so there is nothing left to cancel and "finish" stays the last report.
    source->cancelDataSetCreation();
    EXPECT_EQ(recorder->reports, QStringList({"begin", "finish"}));
}

TEST_F(DataSetFactoryTest, OnlyAsManyStocksAsTheShortestListAreFetched)
{
    // With five stocks, three start dates and four end dates only three stocks have everything
    // they need. D and E are left out silently, and progress is counted in thirds, not fifths.
    start(QStringLiteral("A B C D E"), 3, 4);
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(tickersOfSets(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(recorder->reports, QStringList({"begin", "progress 33.3333", "progress 66.6667", "finish"}));
}

TEST_F(DataSetFactoryTest, BoundsReachTheSourceAtMidnightOfTheirDay)
{
    const CalendarDate afternoon(QDate(2005, 1, 3), QTime(15, 30), defaultTimeZone());
    // Eight in the morning in Tokyo is 18:00 of the day before in New York. The expected bound is
    // nevertheless midnight of Jan 7: the day is taken as written in its own time zone and then
    // set in the default one. Converting the moment first would give Jan 6 and lose a day.
    const CalendarDate tokyo(QDate(2005, 1, 7), QTime(8, 0), QTimeZone("Asia/Tokyo"));  // still Jan 6 in New York
    source->setDelegate(recorder);
    source->createPriceDataSetsForStartDates({afternoon, std::nullopt}, {tokyo, std::nullopt},
                                             StockList(QStringLiteral("T"), QStringLiteral("A B")));
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));

    const auto a = source->boundsOf(QStringLiteral("A"));
    ASSERT_TRUE(a.first && a.second);
    EXPECT_EQ(*a.first, midnight(2005, 1, 3));
    EXPECT_EQ(*a.second, midnight(2005, 1, 7));
    EXPECT_EQ(a.second->timeZone(), defaultTimeZone());
    const auto b = source->boundsOf(QStringLiteral("B"));
    // A missing bound stays missing on its way to the source and is not replaced by some default
    // date.
    EXPECT_FALSE(b.first.has_value());
    EXPECT_FALSE(b.second.has_value());
}

TEST_F(DataSetFactoryTest, ThrowingSourcesFailTheirStockWithAReadableText)
{
    // QUIET fails with a text meant for the user, which is reported as it stands and not logged.
    // The other three throw a named exception, a standard one and something that is no exception
    // at all; for these the user gets one general text and the details go to the log.
    source->script(QStringLiteral("QUIET"), Outcome::Failure);
    source->script(QStringLiteral("BOOM"), Outcome::Boom);
    source->script(QStringLiteral("STD"), Outcome::StdException);
    source->script(QStringLiteral("ODD"), Outcome::NonException);
    // The capture must be in place before the request starts, or the first lines could be missed.
    LogCapture log;
    start(QStringLiteral("QUIET BOOM STD ODD OK"));
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));

    const QString unexpected = DataSetFactory::unexpectedErrorText();
    EXPECT_TRUE(unexpected.startsWith(
        QStringLiteral("An unexpected error occurred while aquiring price data. Please use the program 'Console' to "
                       "determine the problem, and report it to the Quorvane developers (")));
    EXPECT_TRUE(unexpected.endsWith(QStringLiteral(").")));
    EXPECT_TRUE(recorder->reports.contains(QStringLiteral("fail QUIET: quiet QUIET")));
    for (const char* t : {"BOOM", "STD", "ODD"})
        EXPECT_TRUE(recorder->reports.contains(QStringLiteral("fail %1: %2").arg(QString::fromLatin1(t), unexpected))) << t;
    EXPECT_EQ(recorder->reports.last(), QStringLiteral("finish"));
    // OK is the fifth stock and so in the second group: four failures in the first group don't
    // keep the next one from starting.
    EXPECT_EQ(tickersOfSets(), QStringList({"OK"}));

    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Boom: why")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("not logged")));
    // One line each for BOOM, STD and ODD, and none for QUIET.
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(DataSetFactoryTest, ADelegateWithoutReportsOrWithoutOwnerStillGetsTheRequestDone)
{
    // The base delegate is used without any override, so its reports lead nowhere. The test has no
    // ending to wait for and watches for the set itself.
    auto silent = std::make_shared<DataSetFactoryDelegate>();
    source->setDelegate(silent);
    source->createPriceDataSetsForStartDates({midnight(2005, 1, 3)}, {midnight(2005, 1, 4)},
                                             StockList(QStringLiteral("T"), QStringLiteral("A")));
    source->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !source->availablePriceDataSets().isEmpty(); }));

    // The owner lets go of the factory while its workers run; the reports still come.
    auto other = std::make_shared<GatedSource>();
    // The weak pointer does not keep the factory alive; it only tells at the end whether the last
    // owner has let go.
    std::weak_ptr<GatedSource> watch = other;
    other->setDelegate(recorder);
    other->createPriceDataSetsForStartDates(QList<DateBound>(5, midnight(2005, 1, 3)),
                                            QList<DateBound>(5, midnight(2005, 1, 4)),
                                            StockList(QStringLiteral("T"), QStringLiteral("A B C D E")));
    ASSERT_TRUE(other->waitForEntered(4));
    other->releaseAll();
    // The main thread has handled no report since the release, so the request is still under way
    // when the test gives up its pointer. Five stocks make a second group necessary, which must be
    // started with no owner outside the request.
    other.reset();
    ASSERT_TRUE(waitUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->reports.last(), QStringLiteral("finish"));
    drainWorkers();
    // Once the workers are done, nothing may hold the factory any more; a pointer kept by mistake
    // would show here.
    EXPECT_TRUE(watch.expired());
}

TEST_F(DataSetFactoryTest, ADelegateThatLetsGoOfItsFactoryInAReportIsSafe)
{
    struct Dropper : ReportRecorder {
        // The delegate owns the factory, so releasing this pointer in the middle of a report may
        // take away the last outside owner while the factory is still inside its own cancel call.
        std::shared_ptr<DataSetFactory> held;
        void dataSetFactoryDidCancelCreatingDataSets(DataSetFactory& f) override
        {
            // The report is recorded first, while the factory reference is certainly valid; after
            // the reset it must not be used here.
            ReportRecorder::dataSetFactoryDidCancelCreatingDataSets(f);
            held.reset();
        }
    };
    auto dropper = std::make_shared<Dropper>();
    auto factory = std::make_shared<GatedSource>();
    dropper->held = factory;
    factory->setDelegate(dropper);
    factory->createPriceDataSetsForStartDates({midnight(2005, 1, 3)}, {midnight(2005, 1, 4)},
                                              StockList(QStringLiteral("T"), QStringLiteral("A")));
    ASSERT_TRUE(factory->waitForEntered(1));
    GatedSource* raw = factory.get();
    // From here the delegate's pointer is the only owning one on the test's side, and the raw
    // pointer owns nothing.
    factory.reset();
    raw->cancelDataSetCreation();
    EXPECT_EQ(dropper->reports, QStringList({"begin", "cancel"}));
    raw->releaseAll();
    drainWorkers();
}

}  // namespace
