// The registry of data sources, the configured source, the composite and database sources and
// the random walk, each asked directly for one set (the threaded creation has its own tests).
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/CompositeDataSetFactory.h"
#include "marketdata/DataSourceClass.h"
#include "marketdata/DatabaseDataSetFactory.h"
#include "marketdata/FileDataSetFactory.h"
#include "marketdata/OandaForexDataSetFactory.h"
#include "marketdata/TALibDataSetFactory.h"
#include "marketdata/YahooDataSetFactory.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/SQLDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <QUuid>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

// A source that answers with a set made in advance (or none) and counts how often it was asked.
class FixedSource : public SingleSourceDataSetFactory {
public:
    explicit FixedSource(std::shared_ptr<PriceDataSet> set = nullptr) : set_(std::move(set)) {}
    static const DataSourceClass& dataSourceClass()
    {
        // Classes are told apart by address, and a registered one stays in use after the test that
        // registered it, so this has to be a single static object.
        static const PlainDataSourceClass<FixedSource> cls(QStringLiteral("FixedSource"));
        return cls;
    }
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }
    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound&, const DateBound&,
                                                                 const QString& stockString, QString& failure) override
    {
        // Counted before the outcome is known, so a source that has nothing still counts as asked.
        // The requested period is ignored: the set comes back with the bounds it was made with,
        // and judging whether they fit is left to the caller.
        ++asked;
        if (!set_) failure = QStringLiteral("fixed source has nothing for ") + stockString;
        // Each answer is a copy, so whatever the receiver trims or changes leaves the set kept for
        // comparison as it was.
        return set_ ? std::make_shared<PriceDataSet>(*set_) : nullptr;
    }
    int asked = 0;

private:
    std::shared_ptr<PriceDataSet> set_;
};

// A set with the given bounds and one bar on each of the given days of January 2005.
std::shared_ptr<PriceDataSet> setWith(DateBound start, DateBound end, QList<int> days, float close = 1.0f)
{
    auto set = std::make_shared<PriceDataSet>(Stock(QStringLiteral("AAA")), start, end);
    // All four prices take the value of close, which lets a test tell by one price which source a
    // set came from.
    for (int d : days) set->addDataEntry(PriceDataEntry(midnight(2005, 1, d), close, close, close, close, 1));
    return set;
}

QString uniqueName(const char* prefix)
{
    // The registry and the database are shared by the tests of a process, so a random name keeps
    // one test's entries out of another's way.
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// --- Registry --------------------------------------------------------------------------------

TEST(DataSourceRegistry, TheFourBuiltInSourcesComeFirstInOrderAndAnswerTheirClassQuestions)
{
    const QStringList builtIns = {
        "Random (fictional data)",
        "Yahoo! (https://quotes.quorvane.example)",
        "OANDA (foreign exchange rates, https://rates.quorvane.example)",
        "Comma Separated Values (CSV) Files",
    };
    // Only the first four names are compared, because other tests append names of their own and
    // the order of the tests must not matter.
    EXPECT_EQ(DataSetFactory::availableDataSourceNames().mid(0, 4), builtIns);
    const DataSourceClass* classes[] = {&RandomWalkDataSetFactory::dataSourceClass(),
                                        &YahooDataSetFactory::dataSourceClass(),
                                        &OandaForexDataSetFactory::dataSourceClass(),
                                        &FileDataSetFactory::dataSourceClass()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(DataSetFactory::registeredClassForDataSourceName(builtIns[i]), classes[i]) << i;
        EXPECT_EQ(DataSetFactory::registeredDataSourceNameForFactoryClass(*classes[i]), builtIns[i]);
    }
    EXPECT_EQ(DataSetFactory::defaultDataSourceName(), builtIns[1]);
    EXPECT_FALSE(DataSetFactory::registeredClassForDataSourceName(QStringLiteral("nobody")));
    const DataSourceClass* random = classes[0];

    struct Answers { const DataSourceClass* cls; bool splits, dividends, both; };
    // This class claims splits and dividends but leaves the combined question to its base, which
    // the table expects to answer yes from the two. The next class shows that this does not work
    // backwards: a yes to the combined question alone leaves both single answers at no.
    struct Both : PlainDataSourceClass<FixedSource> {
        using PlainDataSourceClass::PlainDataSourceClass;
        bool canAdjustForSplits() const override { return true; }
        bool canAdjustForDividends() const override { return true; }
    } both(QStringLiteral("Both"));
    struct CombinedOnly : PlainDataSourceClass<FixedSource> {
        using PlainDataSourceClass::PlainDataSourceClass;
        bool canAdjustForSplitsAndDividends() const override { return true; }
    } combined(QStringLiteral("CombinedOnly"));
    const Answers table[] = {
        {random, false, false, false},
        {&YahooDataSetFactory::dataSourceClass(), false, false, true},
        {&OandaForexDataSetFactory::dataSourceClass(), false, false, false},
        {&FileDataSetFactory::dataSourceClass(), true, true, true},
        {&TALibDataSetFactory::dataSourceClass(), true, true, true},
        {&DatabaseDataSetFactory::dataSourceClass(), true, true, true},
        {&both, true, true, true},
        {&combined, false, false, true},
    };
    for (const Answers& a : table) {
        EXPECT_EQ(a.cls->canAdjustForSplits(), a.splits) << a.cls->className().toStdString();
        EXPECT_EQ(a.cls->canAdjustForDividends(), a.dividends) << a.cls->className().toStdString();
        EXPECT_EQ(a.cls->canAdjustForSplitsAndDividends(), a.both) << a.cls->className().toStdString();
    }
    try {
        DataSetFactory::registeredDataSourceNameForFactoryClass(both);
        FAIL() << "an unregistered class has no name";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("NSRangeException"));
    }
}

TEST(DataSourceRegistry, NewNamesAreAppendedAndAnnouncedTakenNamesRefused)
{
    int posted = 0;
    // The handler refers to posted, which is declared first and so still exists when the
    // registration is destroyed.
    ObserverRegistration observer(NotificationCenter::defaultCenter(), QStringLiteral("AvailableDataSourcesDidChange"),
                                  nullptr, [&posted](const Notification&) { ++posted; });
    LogCapture log;
    const QStringList before = DataSetFactory::availableDataSourceNames();

    // A taken name changes nothing: the list and the class behind the name stay, one line is
    // logged, and no notification goes out.
    DataSetFactory::registerDataSourceName(QStringLiteral("Random (fictional data)"), FixedSource::dataSourceClass());
    EXPECT_EQ(DataSetFactory::availableDataSourceNames(), before);
    EXPECT_EQ(DataSetFactory::registeredClassForDataSourceName(QStringLiteral("Random (fictional data)")),
              &RandomWalkDataSetFactory::dataSourceClass());
    EXPECT_EQ(log.lines(), QStringList({"Attempt to add data source with name Random (fictional data), which "
                                        "already exists."}));
    EXPECT_EQ(posted, 0);

    const QString name = uniqueName("Plug-in ");
    DataSetFactory::registerDataSourceName(name, FixedSource::dataSourceClass());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(DataSetFactory::availableDataSourceNames(), before + QStringList{name});
    EXPECT_EQ(DataSetFactory::registeredClassForDataSourceName(name), &FixedSource::dataSourceClass());
}

// --- The configured source -------------------------------------------------------------------

// "db" or "sel" for each source of the composite that dataSetFactory builds.
QStringList shapeOf(const std::shared_ptr<DataSetFactory>& factory)
{
    // The random walk stands in for the selected source; "?" makes a source of another kind show
    // up in the comparison.
    const auto composite = std::dynamic_pointer_cast<CompositeDataSetFactory>(factory);
    if (!composite) return {QStringLiteral("not a composite")};
    QStringList shape;
    for (const auto& s : composite->dataSetFactories())
        shape << (std::dynamic_pointer_cast<DatabaseDataSetFactory>(s) ? QStringLiteral("db")
                  : std::dynamic_pointer_cast<RandomWalkDataSetFactory>(s) ? QStringLiteral("sel")
                                                                            : QStringLiteral("?"));
    return shape;
}

TEST(ConfiguredSource, TheRetrievalSettingOrdersTheSources)
{
    struct Case { int retrieval; QString selected; QStringList shape; };
    const QString random = RandomWalkDataSetFactory::DisplayName;
    // Setting 0 asks the database first and then the selected source, 1 turns that round, 2 leaves
    // out the database and 3 the selected source. When the selected name belongs to no registered
    // source, 0 and 3 still give the database, but 1 and 2 give an empty composite.
    const Case cases[] = {
        {0, random, {"db", "sel"}}, {1, random, {"sel", "db"}}, {2, random, {"sel"}}, {3, random, {"db"}},
        {0, "Gone plug-in", {"db"}}, {1, "Gone plug-in", {}}, {2, "Gone plug-in", {}}, {3, "Gone plug-in", {"db"}},
    };
    for (const Case& c : cases) {
        ScopedDefaults defaults({{DataSetFactory::DataRetrievalBehaviorKey, c.retrieval},
                                 {DataSetFactory::SelectedStockDataSourceKey, c.selected}});
        const auto factory = DataSetFactory::dataSetFactory();
        EXPECT_EQ(shapeOf(factory), c.shape) << c.retrieval << " " << c.selected.toStdString();
        const auto composite = std::dynamic_pointer_cast<CompositeDataSetFactory>(factory);
        for (const auto& s : composite->dataSetFactories())
            if (auto db = std::dynamic_pointer_cast<DatabaseDataSetFactory>(s)) {
                // The database is searched under the selected name as it stands, even when no
                // source is registered for it.
                EXPECT_EQ(db->dataSourceName(), c.selected);
            }
    }
    for (int bad : {4, -1}) {
        ScopedDefaults defaults({{DataSetFactory::DataRetrievalBehaviorKey, bad}});
        try {
            DataSetFactory::dataSetFactory();
            FAIL() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QStringLiteral("InvalidState"));
            EXPECT_EQ(e.reason(), QStringLiteral("Invalid option for retrieval behavior in dataSetFactory method"));
        }
    }
}

TEST(ConfiguredSource, AdjustmentAndStoringSettingsReachBothSources)
{
    struct Case { QVariant adjustment; QVariant store; bool splits, dividends, stores; };
    // Adjustment 1 means splits, 2 dividends and 3 both. 0 and the unknown 7 mean neither, so the
    // value counts as a whole; a bit test would find both flags in 7. For storing only 1 means
    // yes: 2, 0 and a setting left out mean no.
    const Case cases[] = {
        {0, 1, false, false, true},  {1, 2, true, false, false}, {2, 0, false, true, false},
        {3, 1, true, true, true},    {7, QVariant(), false, false, false},
    };
    for (const Case& c : cases) {
        QVariantMap values{{DataSetFactory::SelectedStockDataSourceKey, RandomWalkDataSetFactory::DisplayName},
                           {DataSetFactory::DataRetrievalBehaviorKey, 0},
                           {DataSetFactory::DataAdjustmentOptionKey, c.adjustment}};
        if (c.store.isValid()) values.insert(DataSetFactory::AddNewDataToDatabaseKey, c.store);
        ScopedDefaults defaults(values);
        const auto composite = std::dynamic_pointer_cast<CompositeDataSetFactory>(DataSetFactory::dataSetFactory());
        // Retrieval 0 gives the database first and the selected source second. The size is checked
        // before the two are taken by index.
        ASSERT_EQ(composite->dataSetFactories().size(), 2);
        const auto db = std::dynamic_pointer_cast<DatabaseDataSetFactory>(composite->dataSetFactories()[0]);
        const auto selected = std::dynamic_pointer_cast<RandomWalkDataSetFactory>(composite->dataSetFactories()[1]);
        ASSERT_TRUE(db && selected);
        const std::string what = c.adjustment.toString().toStdString();
        EXPECT_EQ(selected->adjustsForSplits(), c.splits) << what;
        EXPECT_EQ(selected->adjustsForDividends(), c.dividends) << what;
        EXPECT_EQ(selected->addsDataToSharedDatabase(), c.stores) << what;
        EXPECT_EQ(db->splitAdjust(), c.splits) << what;
        EXPECT_EQ(db->dividendAdjust(), c.dividends) << what;
        // The storing setting acts on the selected source alone: the database source keeps it off
        // even in the cases that turn it on there.
        EXPECT_FALSE(db->addsDataToSharedDatabase());
    }
}

// --- Composite -------------------------------------------------------------------------------

TEST(CompositeSource, TheFirstCoveringSetWinsElseTheBestOfTheRest)
{
    const DateBound jan3 = midnight(2005, 1, 3), jan10 = midnight(2005, 1, 10), jan31 = midnight(2005, 1, 31);
    struct Case {
        const char* what;
        DateBound start, end;
        std::shared_ptr<PriceDataSet> first, second;
        int winner;  // 1, 2, or 0 for none
        bool secondAsked;
    };
    // A set covers a request by its bounds, not its bars, so even an empty set from the 3rd to the
    // 10th answers for that period. In the open-ended rows both sources are asked, and the later
    // last bar wins, then the larger number of bars, then the source that comes first. That is why
    // three bars up to the 5th lose to a single bar on the 6th.
    const Case cases[] = {
        {"first covers", jan3, jan10, setWith(jan3, jan31, {3}), setWith(jan3, jan31, {3, 4}), 1, false},
        {"an empty set whose bounds are the request covers", jan3, jan10, setWith(jan3, jan10, {}),
         setWith(jan3, jan10, {3}), 1, false},
        {"first ends too early", jan3, jan31, setWith(jan3, jan10, {3, 4}), setWith(jan3, jan31, {3}), 2, true},
        {"open end: later last bar", jan3, std::nullopt, setWith(jan3, std::nullopt, {3, 4, 5}),
         setWith(jan3, std::nullopt, {6}), 2, true},
        {"open end: same last bar, more bars", jan3, std::nullopt, setWith(jan3, std::nullopt, {6}),
         setWith(jan3, std::nullopt, {5, 6}), 2, true},
        {"open end: full tie", jan3, std::nullopt, setWith(jan3, std::nullopt, {5, 6}, 1.0f),
         setWith(jan3, std::nullopt, {5, 6}, 2.0f), 1, true},
        {"only the second has a set", jan3, jan10, nullptr, setWith(jan3, std::nullopt, {3}), 2, true},
        {"nobody has a set", jan3, jan10, nullptr, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        auto first = std::make_shared<FixedSource>(c.first);
        auto second = std::make_shared<FixedSource>(c.second);
        CompositeDataSetFactory composite({first, second});
        QString failure;
        const auto set = composite.createPriceDataSetForStartDate(c.start, c.end, QStringLiteral("AAA"), failure);
        EXPECT_EQ(second->asked, c.secondAsked ? 1 : 0) << c.what;
        if (c.winner == 0) {
            EXPECT_FALSE(set) << c.what;
            // The composite gives a text of its own here, not the one the fixed sources wrote.
            EXPECT_EQ(failure, QStringLiteral("No data could be retrieved for 'AAA'.")) << c.what;
            continue;
        }
        ASSERT_TRUE(set) << c.what;
        const auto& expected = c.winner == 1 ? c.first : c.second;
        // The sources answer with copies, so the winner is recognised by its number of bars and
        // its first price. In the full tie the counts are equal, and only the price, 1 or 2, tells
        // the sets apart.
        EXPECT_EQ(set->numberOfEntries(), expected->numberOfEntries()) << c.what;
        if (expected->numberOfEntries() > 0) {
            EXPECT_EQ(set->dataEntryAtIndex(0).close, expected->dataEntryAtIndex(0).close) << c.what;
        }
    }

    // Without sources the same failure comes out, and an apostrophe in the ticker is put in as it
    // is.
    CompositeDataSetFactory empty({});
    QString failure;
    EXPECT_FALSE(empty.createPriceDataSetForStartDate(jan3, jan10, QStringLiteral("X'Y"), failure));
    EXPECT_EQ(failure, QStringLiteral("No data could be retrieved for 'X'Y'."));
}

// --- Database source -------------------------------------------------------------------------

class DatabaseSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = uniqueName("Stored ");
        db = PriceDatabase::sharedDatabase();
        ASSERT_TRUE(db);
        // Bars on the first weekday of every month from 2001 to 2005.
        PriceDataSet stored(Stock(QStringLiteral("AAA")), midnight(2001, 1, 1), midnight(2005, 12, 31));
        // One bar is dated the first of each month, 60 in all, with the year as its close, so the
        // price shows where in the stored period a bar belongs.
        for (int y = 2001; y <= 2005; ++y)
            for (int m = 1; m <= 12; ++m) stored.addDataEntry(PriceDataEntry(midnight(y, m, 1), 1, 1, 1, float(y), 1));
        // Stored as adjusted for splits and not for dividends. These flags are part of what a set
        // is found by, and ask() uses the same pair by default.
        db->addPriceDataSet(stored, name, true, false);
    }
    std::shared_ptr<PriceDataSet> ask(DateBound start, DateBound end, bool split = true, bool dividend = false)
    {
        DatabaseDataSetFactory source(name, split, dividend);
        failure.clear();
        return source.createPriceDataSetForStartDate(start, end, QStringLiteral("AAA"), failure);
    }
    QString name, failure;
    std::shared_ptr<PriceDatabase> db;
};

TEST_F(DatabaseSourceTest, TheStoredSetIsTrimmedAndItsBoundsNarrowedToTheRequest)
{
    struct Case { const char* what; DateBound start, end, wantStart, wantEnd; size_t bars; };
    // Both ends count: from January to 1 February 2001 there are two bars. A bound beyond the
    // stored period is pulled back to it, so a request up to June 2006 ends on 31 December 2005
    // with 3 * 12 = 36 bars. An open bound becomes the stored one, so the result is closed at both
    // ends.
    const Case cases[] = {
        {"inside", midnight(2003, 1, 1), midnight(2004, 12, 31), midnight(2003, 1, 1), midnight(2004, 12, 31), 24},
        {"past the end", midnight(2003, 1, 1), midnight(2006, 6, 30), midnight(2003, 1, 1), midnight(2005, 12, 31), 36},
        {"before the start", midnight(1999, 1, 1), midnight(2001, 6, 30), midnight(2001, 1, 1), midnight(2001, 6, 30), 6},
        {"open start", std::nullopt, midnight(2001, 2, 1), midnight(2001, 1, 1), midnight(2001, 2, 1), 2},
        {"open end", midnight(2005, 12, 1), std::nullopt, midnight(2005, 12, 1), midnight(2005, 12, 31), 1},
    };
    for (const Case& c : cases) {
        const auto set = ask(c.start, c.end);
        ASSERT_TRUE(set) << c.what;
        EXPECT_EQ(set->startDate(), c.wantStart) << c.what;
        EXPECT_EQ(set->endDate(), c.wantEnd) << c.what;
        EXPECT_EQ(set->numberOfEntries(), c.bars) << c.what;
    }
    // Ticker and period are in the database, but not without the split adjustment, so the flags
    // alone make this fail.
    EXPECT_FALSE(ask(midnight(2003, 1, 1), midnight(2003, 2, 1), false, false));
    EXPECT_EQ(failure,
              QStringLiteral("The database does not contain the data required for the ticker 'AAA'. The database may "
                             "contain data for some data for the ticker, but it does not correspond to the "
                             "configuration of data source and data adjustments chosen. You could try changing to "
                             "another data source, or modifying the data adjustments settings for splits and "
                             "dividends, in order to retrieve data for the ticker from the database."));
}

TEST_F(DatabaseSourceTest, DatabaseFirstServesAStoredPeriodAndAsksTheSourceBeyondIt)
{
    // The price 99 cannot be confused with the stored closes, which are years. The flags given to
    // the database source match those in SetUp, as the stored set would otherwise not be found.
    auto fresh = std::make_shared<FixedSource>(setWith(midnight(2003, 1, 1), midnight(2006, 6, 30), {3}, 99.0f));
    CompositeDataSetFactory composite({DatabaseDataSetFactory::initWithDataSourceName(name, true, false), fresh});
    QString text;
    const auto inside = composite.createPriceDataSetForStartDate(midnight(2003, 1, 1), midnight(2004, 12, 31),
                                                                 QStringLiteral("AAA"), text);
    ASSERT_TRUE(inside);
    // The trimmed stored set has exactly the requested bounds and so covers the request, which
    // leaves the second source unasked.
    EXPECT_EQ(fresh->asked, 0);
    EXPECT_EQ(inside->dataEntryAtIndex(0).close, 2003.0f);

    const auto beyond = composite.createPriceDataSetForStartDate(midnight(2003, 1, 1), midnight(2006, 6, 30),
                                                                 QStringLiteral("AAA"), text);
    ASSERT_TRUE(beyond);
    // Here the stored set ends in December 2005, short of June 2006, so the composite goes on and
    // takes the source that reaches the end.
    EXPECT_EQ(fresh->asked, 1);
    EXPECT_EQ(beyond->dataEntryAtIndex(0).close, 99.0f);
}

// The shared database in a data folder of its own for the lifetime of the object.
class ScopedDataHome {
public:
    ScopedDataHome() : old_(qgetenv("XDG_DATA_HOME"))
    {
        // The database is dropped before the variable changes, so that the next use opens one in
        // the new folder instead of going on with the old one.
        PriceDatabase::resetSharedDatabase();
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    }
    ~ScopedDataHome()
    {
        // Runs while the folder still exists, since members are destroyed after the destructor's
        // body: the shared database is let go before its folder is removed.
        PriceDatabase::resetSharedDatabase();
        qputenv("XDG_DATA_HOME", old_);
    }
    QString path() const { return dir_.path(); }

private:
    QByteArray old_;
    QTemporaryDir dir_;
};

// A cache that cannot be used holds no set: the failure is logged and the next source asked.
TEST(DatabaseSource, AnUnusableCacheCountsAsNotCachedAndTheNextSourceIsAsked)
{
    const QString name = uniqueName("Unusable ");
    auto run = [&](const char* what, const std::function<void()>& spoil, const QString& logged) {
        // The order matters: the new folder has to be in place before spoil() works in it, and the
        // log is captured only after that, so messages from the preparation do not count.
        ScopedDataHome home;
        spoil();
        LogCapture log;
        auto fresh = std::make_shared<FixedSource>(setWith(midnight(2005, 1, 3), midnight(2005, 1, 7), {3, 4}));
        CompositeDataSetFactory composite({DatabaseDataSetFactory::initWithDataSourceName(name, false, false), fresh});
        QString failure;
        const auto set = composite.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7),
                                                                  QStringLiteral("AAA"), failure);
        ASSERT_TRUE(set) << what;
        // Two bars can only come from the second source here; the set stored in the damaged case
        // has three.
        EXPECT_EQ(set->numberOfEntries(), 2u) << what;
        EXPECT_EQ(fresh->asked, 1) << what;
        const QStringList lines = log.lines();
        EXPECT_TRUE(!lines.isEmpty() && lines.last().contains(logged)) << what << ": " << lines.join(QLatin1Char('\n')).toStdString();
    };
    // A file stands where the folder belongs.
    run("no folder", [] { QFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quorvane")).open(QIODevice::WriteOnly); },
        QStringLiteral("FileSystemException: File exists at path of Quorvane Application Support directory."));
    // The bars of the stored set were damaged while the program ran.
    run("damaged bars",
        [&] {
            // The stored month covers the request, so with an intact database the second source
            // would not be asked at all.
            const auto db = PriceDatabase::sharedDatabase();
            ASSERT_TRUE(db);
            db->addPriceDataSet(*setWith(midnight(2005, 1, 1), midnight(2005, 1, 31), {3, 4, 5}), name, false, false);
            const QString file = PriceDatabase::pathToDatabase();
            {
                SQLDatabase raw(file);
                ASSERT_TRUE(raw.open());
                // Brings the pages from the write-ahead log into the database file and empties the
                // log. Without this, SQLite could read intact pages from the log and miss the
                // damage.
                ASSERT_TRUE(raw.performQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
                const auto page = raw.performQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'PriceDataEntries'"));
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                // Pages are counted from 1 and taken as 4096 bytes long, so page 5 would start at
                // byte 16384.
                ASSERT_TRUE(f.seek((page->rowAtIndex(0)->int64ForColumnAtIndex(0).value_or(1) - 1) * 4096));
                // Overwrites the root page of the table with the bars and leaves the other pages
                // alone, so the failure comes when the bars are selected.
                f.write(QByteArray(4096, '\xff'));
            }
        },
        QStringLiteral("Selection from PriceDataEntries failed."));
}

// A store that fails in any way, even with something that is not an exception, is logged and
// the set still delivered.
TEST(SingleSource, AFailedStoreIsLoggedAndTheSetStillDelivered)
{
    class Odd : public RandomWalkDataSetFactory {
    public:
        // An int is no std::exception, so a handler for exceptions alone would let it through and
        // the finished set would be lost.
        const DataSourceClass& factoryClass() const override { throw 42; }
    };
    Odd odd;
    odd.setAddsDataToSharedDatabase(true);
    LogCapture log;
    QString failure;
    const auto set = odd.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7), QStringLiteral("ODD"), failure);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->numberOfEntries(), 5u);
    EXPECT_EQ(log.lines().size(), 1);
}

// --- Random walk -----------------------------------------------------------------------------

std::shared_ptr<PriceDataSet> walk(DateBound start, DateBound end, RandomWalkDataSetFactory* source = nullptr)
{
    RandomWalkDataSetFactory plain;
    QString failure;
    auto set = (source ? source : &plain)->createPriceDataSetForStartDate(start, end, QStringLiteral("WALK"), failure);
    EXPECT_TRUE(failure.isEmpty());
    return set;
}

TEST(RandomWalk, OneBarPerWeekdayOfThePeriod)
{
    ScopedRandomSource seeded(std::make_shared<SeededRandom>(7));
    struct Case { const char* what; DateBound start, end; QStringList days; };
    // The days depend on the calendar, not on the draws. A weekend and a start after the end give
    // an existing but empty set, which keeps the bounds as they were asked for, even the reversed
    // ones.
    const Case cases[] = {
        {"one Monday", midnight(2005, 1, 3), midnight(2005, 1, 3), {"2005-01-03"}},
        {"a weekend", midnight(2005, 1, 8), midnight(2005, 1, 9), {}},
        {"start after end", midnight(2005, 1, 10), midnight(2005, 1, 3), {}},
        {"Monday to the next Friday", midnight(2005, 1, 3), midnight(2005, 1, 14),
         {"2005-01-03", "2005-01-04", "2005-01-05", "2005-01-06", "2005-01-07", "2005-01-10", "2005-01-11",
          "2005-01-12", "2005-01-13", "2005-01-14"}},
    };
    for (const Case& c : cases) {
        const auto set = walk(c.start, c.end);
        ASSERT_TRUE(set) << c.what;
        EXPECT_EQ(dayTexts(*set), c.days) << c.what;
        EXPECT_EQ(set->startDate(), c.start) << c.what;
        EXPECT_EQ(set->endDate(), c.end) << c.what;
        EXPECT_EQ(set->stock(), Stock(QStringLiteral("WALK")));
        for (const PriceDataEntry& e : set->entries()) EXPECT_EQ(e.date, midnight(e.date.date())) << c.what;
    }

    // An open end runs up to now and stays open in the set.
    const QDateTime now(QDate(2006, 3, 27), QTime(12, 0), QTimeZone("America/New_York"));
    // Now is noon on Monday 27 March 2006, so from Monday the 20th there are five bars for the
    // full week and one for the day itself, six in all. The old clock goes back in before the
    // checks.
    const Clock::Source old = Clock::setSource([now] { return now; });
    const auto open = walk(midnight(2006, 3, 20), std::nullopt);
    Clock::setSource(old);
    EXPECT_EQ(open->numberOfEntries(), 6u);
    EXPECT_FALSE(open->endDate().has_value());
}

TEST(RandomWalk, TheFormulasWithAFixedDraw)
{
    // This constant draw comes out as a daily move of zero, so each close repeats the start value
    // 50 and all ten bars are alike. High and low lie 2.5 percent away: 50 * 1.025 = 51.25 and 50
    // * 0.975 = 48.75. These values are exact in binary, so the floats can be compared for
    // equality.
    ScopedRandomSource constant(std::make_shared<ConstantRandom>(1u << 30));
    const auto set = walk(midnight(2005, 1, 3), midnight(2005, 1, 14));
    ASSERT_EQ(set->numberOfEntries(), 10u);
    for (const PriceDataEntry& e : set->entries()) {
        EXPECT_EQ(e.close, 50.0f);
        EXPECT_EQ(e.high, 51.25f);
        EXPECT_EQ(e.low, 48.75f);
        EXPECT_EQ(e.open, 50.0f);
        EXPECT_EQ(e.volume, 1000000u);
    }
}

TEST(RandomWalk, BarsStayInsideTheirRangeAndMoveLessThanFivePercent)
{
    ScopedRandomSource seeded(std::make_shared<SeededRandom>(42));
    const auto set = walk(midnight(2000, 1, 3), midnight(2003, 12, 31));
    ASSERT_GT(set->numberOfEntries(), 1000u);
    // The walk starts from 50, so the first bar is held to the same limit as the rest.
    float previous = 50.0f;
    for (const PriceDataEntry& e : set->entries()) {
        EXPECT_LE(e.low, e.close);
        EXPECT_LE(e.close, e.high);
        EXPECT_LE(e.low, e.open);
        EXPECT_LE(e.open, e.high);
        // The tiny excess over 0.05 leaves room for float rounding in the division.
        EXPECT_LT(std::fabs(e.close / previous - 1.0f), 0.0500001f);
        previous = e.close;
    }
    // Every request starts a new walk.
    const auto again = walk(midnight(2000, 1, 3), midnight(2000, 1, 3));
    // Held against 50 again and not against the last close above: no price carries over from one
    // request to the next, though the random source runs on.
    EXPECT_LT(std::fabs(again->dataEntryAtIndex(0).close / 50.0f - 1.0f), 0.0500001f);
}

TEST(RandomWalk, StoringPutsTheSetUnderTheRegisteredNameAndTheSourcesOwnFlags)
{
    ScopedRandomSource seeded(std::make_shared<SeededRandom>(3));
    const std::shared_ptr<PriceDatabase> db = PriceDatabase::sharedDatabase();
    ASSERT_TRUE(db);
    // The source name is fixed here, so the random ticker is what separates these sets from those
    // of other tests and runs.
    const QString ticker = uniqueName("W");
    const Stock stock(ticker);
    const QString name = RandomWalkDataSetFactory::DisplayName;

    RandomWalkDataSetFactory off;
    QString failure;
    off.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7), ticker, failure);
    EXPECT_EQ(db->priceDataSetIdForStock(stock, name, false, true), -1);

    auto on = std::make_shared<RandomWalkDataSetFactory>();
    on->setAddsDataToSharedDatabase(true);
    // Only the dividend flag is turned on, so the set has to be found under false for splits and
    // true for dividends, and not under false for both.
    on->setAdjustsForDividends(true);
    const auto made = on->createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7), ticker, failure);
    const auto stored = db->priceDataSetForStock(stock, name, false, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(db->priceDataSetIdForStock(stock, name, false, false), -1);
    ASSERT_EQ(stored->numberOfEntries(), made->numberOfEntries());
    for (size_t i = 0; i < made->numberOfEntries(); ++i)
        EXPECT_EQ(stored->dataEntryAtIndex(i).close, made->dataEntryAtIndex(i).close);

    // Database first, then the walk: the repeated request gets the stored walk, not a new one.
    CompositeDataSetFactory composite({DatabaseDataSetFactory::initWithDataSourceName(name, false, true), on});
    const auto repeated = composite.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7), ticker, failure);
    ASSERT_TRUE(repeated);
    // Index 4 is the Friday, the last of the five bars. A new walk would use later draws and most
    // likely end at another price.
    EXPECT_EQ(repeated->dataEntryAtIndex(4).close, made->dataEntryAtIndex(4).close);
}

}  // namespace
