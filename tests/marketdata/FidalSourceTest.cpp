// The FIDAL layer of our own, and the FIDAL source over it or over a stand-in that scripts the
// layer's answers and counts what the source gives back.
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "marketdata/TALibDataSetFactory.h"
#include "marketdata/YahooDataSetFactory.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <cstring>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

// --- The layer -------------------------------------------------------------------------------

// FD_Initialize for the lifetime of the object.
struct ScopedFidal {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    ScopedFidal()
    {
        const FD_InitializeParam param{0, 0};
        EXPECT_EQ(FD_Initialize(&param), FD_SUCCESS);
    }
    // Runs after every local declared later in the test, so a source or handle made under this
    // object is gone before the layer shuts down.
    ~ScopedFidal() { EXPECT_EQ(FD_Shutdown(), FD_SUCCESS); }
};

TEST(FidalLayer, TimestampsHoldValidDatesAndTimesOnly)
{
    // An all-zero timestamp is not a valid date. The source tests below expect the same zero date
    // in a request where a period has no bound.
    FD_Timestamp t{};
    EXPECT_EQ(FD_TimestampValidate(&t), FD_INVALID_DATE);
    // 2004 is a leap year, so 29 February exists here, while the same day in 2005 is refused
    // further down.
    ASSERT_EQ(FD_SetDate(2004, 2, 29, &t), FD_SUCCESS);
    ASSERT_EQ(FD_SetTime(23, 59, 58, &t), FD_SUCCESS);
    EXPECT_EQ(FD_TimestampValidate(&t), FD_SUCCESS);
    uint32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_EQ(FD_GetDate(&t, &y, &mo, &d), FD_SUCCESS);
    ASSERT_EQ(FD_GetTime(&t, &h, &mi, &s), FD_SUCCESS);
    // Comparing two lists checks all six parts at once and prints them all when one differs.
    EXPECT_EQ(QList<uint32_t>({y, mo, d, h, mi, s}), QList<uint32_t>({2004, 2, 29, 23, 59, 58}));

    EXPECT_EQ(FD_SetDate(2005, 2, 29, &t), FD_INVALID_DATE);
    EXPECT_EQ(FD_SetDate(0, 1, 1, &t), FD_INVALID_DATE);
    // Hours run from 0 to 23, so 24:00:00 is refused rather than carried into the next day.
    EXPECT_EQ(FD_SetTime(24, 0, 0, &t), FD_INVALID_TIME);
    EXPECT_EQ(FD_SetDate(2005, 1, 1, nullptr), FD_BAD_PARAM);
    // Filled in directly, since FD_SetDate would refuse it. A date is packed as year * 10000 +
    // month * 100 + day, so 20051332 reads as month 13, day 32 of 2005. Both reading and
    // validating have to notice.
    const FD_Timestamp garbled{20051332, 0};
    EXPECT_EQ(FD_GetDate(&garbled, &y, &mo, &d), FD_INVALID_DATE);
    EXPECT_EQ(FD_TimestampValidate(&garbled), FD_INVALID_DATE);
}

TEST(FidalLayer, HandlesNeedTheLayerAndHistoryNamesWhatIsMissing)
{
    // A pointer that is not null to begin with, so that finding null afterwards proves the refused
    // call wrote it.
    FD_UDBase* base = reinterpret_cast<FD_UDBase*>(1);
    EXPECT_EQ(FD_UDBaseAlloc(&base), FD_LIB_NOT_INITIALIZED);
    EXPECT_EQ(base, nullptr);
    EXPECT_EQ(FD_Shutdown(), FD_LIB_NOT_INITIALIZED);

    // The checks above need the layer down and those below need it up, so this object must not
    // move to the top of the test.
    const ScopedFidal fidal;
    ASSERT_EQ(FD_UDBaseAlloc(&base), FD_SUCCESS);
    // Value initialization leaves both bounds at zero, so the first requests have an open period.
    FD_HistoryAllocParam request{};
    request.symbol = "ABC";
    request.period = FD_DAILY;
    FD_History* history = reinterpret_cast<FD_History*>(1);
    // The database has no data source yet, so nothing can serve the symbol. The same request gets
    // a different answer once a source has been added.
    EXPECT_EQ(FD_HistoryAlloc(base, &request, &history), FD_SYMBOL_NOT_FOUND);
    EXPECT_EQ(history, nullptr);

    FD_AddDataSourceParam source{};
    source.id = FD_QUOTES_WEB_SOURCE;
    source.country = "us";
    {
        char symbol[] = "ABC";
        source.symbol = symbol;
        EXPECT_EQ(FD_AddDataSource(base, &source), FD_SUCCESS);
        std::strcpy(symbol, "XYZ");  // the layer keeps its own copy
    }
    // The answer moves from "symbol not found" to "download failed": a source for ABC is now known
    // but delivers nothing. Had the layer kept the caller's pointer, it would see the overwritten
    // text instead of ABC.
    EXPECT_EQ(FD_HistoryAlloc(base, &request, &history), FD_DOWNLOAD_FAILED);
    source.id = 1;
    EXPECT_EQ(FD_AddDataSource(base, &source), FD_UNKNOWN_DATA_SOURCE);
    request.period = 1;
    EXPECT_EQ(FD_HistoryAlloc(base, &request, &history), FD_UNSUPPORTED_PERIOD);
    // Puts the valid period back, so that the next refusal comes from the dates and not from the
    // period.
    request.period = FD_DAILY;
    // The start, 5 January, lies after the end, 3 January. Each date is valid by itself; only
    // their order is refused.
    ASSERT_EQ(FD_SetDate(2005, 1, 5, &request.start), FD_SUCCESS);
    ASSERT_EQ(FD_SetDate(2005, 1, 3, &request.end), FD_SUCCESS);
    EXPECT_EQ(FD_HistoryAlloc(base, &request, &history), FD_BAD_PARAM);
    EXPECT_EQ(FD_HistoryAlloc(nullptr, &request, &history), FD_BAD_PARAM);
    EXPECT_EQ(FD_UDBaseFree(base), FD_SUCCESS);
    EXPECT_EQ(FD_UDBaseFree(nullptr), FD_BAD_PARAM);
}

TEST(FidalLayer, ReturnCodesReadAsText)
{
    FidalApi& api = *FidalApi::standard();
    // The text is built as "FD-Lib Error", the number, the name in parentheses, then the
    // description.
    EXPECT_EQ(NSStringFromFDReturnCode(FD_SYMBOL_NOT_FOUND, api),
              QStringLiteral("FD-Lib Error 6(FD_SYMBOL_NOT_FOUND): No data source serves the symbol"));
    EXPECT_EQ(NSStringFromFDReturnCode(37, api),
              QStringLiteral("FD-Lib Error 37(FD_DOWNLOAD_FAILED): The data source delivered no data"));
    // A code without an entry keeps its own number, even a negative one, but takes the name and
    // description of the unknown error.
    EXPECT_EQ(NSStringFromFDReturnCode(-4, api), QStringLiteral("FD-Lib Error -4(FD_UNKNOWN_ERR): Unknown error"));
}

// --- The source ------------------------------------------------------------------------------

// Answers history requests as the test scripts them and records what the source passed and
// gave back. Dates and texts go to the layer itself.
class ScriptedFidal : public FidalApi {
public:
    // Everything succeeds by default, so a test sets just the answer it wants changed.
    FD_RetCode allocCode = FD_SUCCESS;
    FD_RetCode historyCode = FD_SUCCESS;
    FD_RetCode historyFreeCode = FD_SUCCESS;
    // FD_SUCCESS here means "let the layer decide", not "accept every timestamp"; see
    // TimestampValidate.
    FD_RetCode validateCode = FD_SUCCESS;
    // Parallel series with one entry per bar. HistoryAlloc takes the count from the timestamps
    // alone, so the others must be equally long; addBar keeps them so.
    std::vector<FD_Timestamp> timestamps;
    std::vector<double> open, high, low, close, volume;

    // Successful allocations are counted against releases, which lets a test see a handle or
    // history that was not given back.
    int allocated = 0, freed = 0, historiesAllocated = 0, historiesFreed = 0;
    FD_AddDataSourceParam source{};
    // Deep copies of the symbol texts. The parameter structs kept beside them copy only pointers,
    // which may point to a buffer of the source that is gone once the fetch returns.
    QByteArray sourceSymbol, historySymbol;
    FD_HistoryAllocParam request{};

    // Hands out the address of a member as an opaque handle that is compared but not read. A
    // refusal gives null and is not counted.
    FD_RetCode UDBaseAlloc(FD_UDBase** udBase) override
    {
        *udBase = allocCode == FD_SUCCESS ? reinterpret_cast<FD_UDBase*>(&handle_) : nullptr;
        if (allocCode == FD_SUCCESS) ++allocated;
        return allocCode;
    }
    FD_RetCode UDBaseFree(FD_UDBase* udBase) override
    {
        EXPECT_EQ(udBase, reinterpret_cast<FD_UDBase*>(&handle_));
        ++freed;
        return FD_SUCCESS;
    }
    FD_RetCode AddDataSource(FD_UDBase*, const FD_AddDataSourceParam* param) override
    {
        source = *param;
        sourceSymbol = QByteArray(param->symbol);
        // Answering with an error shows that the source goes on regardless: the fetches that
        // expect bars still get them.
        return FD_UNKNOWN_DATA_SOURCE;  // not looked at
    }
    FD_RetCode TimestampValidate(const FD_Timestamp* t) override
    {
        // A scripted code rejects every timestamp. Otherwise the real check runs, which is how the
        // bar dated 20050230 gets caught.
        return validateCode != FD_SUCCESS ? validateCode : FidalApi::TimestampValidate(t);
    }
    FD_RetCode HistoryAlloc(FD_UDBase*, const FD_HistoryAllocParam* param, FD_History** history) override
    {
        request = *param;
        // Recorded before the scripted answer is looked at, so a refused request can be examined
        // too.
        historySymbol = QByteArray(param->symbol);
        *history = nullptr;
        if (historyCode != FD_SUCCESS) return historyCode;
        // The history borrows the vectors' storage. Adding a bar while it is in use could
        // reallocate them and leave these pointers dangling.
        history_ = FD_History{static_cast<uint32_t>(timestamps.size()), timestamps.data(), open.data(), high.data(),
                              low.data(),  close.data(), volume.data()};
        *history = &history_;
        ++historiesAllocated;
        return FD_SUCCESS;
    }
    FD_RetCode HistoryFree(FD_History* history) override
    {
        EXPECT_EQ(history, &history_);
        // Counted before the scripted code is returned, so a release that reports failure still
        // counts as an attempt to give the history back.
        ++historiesFreed;
        return historyFreeCode;
    }

    // One price serves as open, high, low and close, and the time is midnight.
    void addBar(uint32_t date, double price, double vol)
    {
        timestamps.push_back({date, 0});
        // The list holds pointers, because a list of the vectors themselves would append to
        // copies.
        for (auto* series : {&open, &high, &low, &close}) series->push_back(price);
        volume.push_back(vol);
    }

private:
    int handle_ = 0;
    // The single history this object can lend, so a second HistoryAlloc overwrites the first.
    FD_History history_{};
};

TEST(FidalSource, EachAnswerOfTheLayerGivesItsTextAndTheHandleGoesBack)
{
    const QString address = YahooDataSetFactory::WebAddress;
    const QString unexpected = QStringLiteral("An unexpected error has occurred while downloading data. Please check "
                                              "the system log using the utility 'Console', and report the bug to the "
                                              "Quorvane developers.");
    // An empty failure means the fetch must deliver bars. An empty log means the log is not
    // checked, not that it has to be empty.
    struct Case { const char* what; std::function<void(ScriptedFidal&)> script; QString failure; QStringList log; };
    const Case cases[] = {
        {"bars", [](ScriptedFidal&) {}, {}, {}},
        {"37", [](ScriptedFidal& f) { f.historyCode = 37; },
         "Downloading of price data for the stock 'ABC' failed. Ensure you have entered the correct ticker before "
         "trying again. You can check that the ticker exists at " + address, {}},
        {"6", [](ScriptedFidal& f) { f.historyCode = 6; },
         "The stock symbol 'ABC' could not be found. Ensure you have entered the correct ticker before trying "
         "again. You can check that the ticker exists at " + address, {}},
        {"another code", [](ScriptedFidal& f) { f.historyCode = 99; },
         "Downloading of price data failed. This may be because there is no internet connection, or the data "
         "provider was not available. Make sure you have an internet connection before trying again. Otherwise, "
         "try again later when the data provider is available.",
         {"History alloc failed", "FD-Lib Error 99(FD_UNKNOWN_ERR): Unknown error"}},
        {"the history not released", [](ScriptedFidal& f) { f.historyFreeCode = FD_BAD_PARAM; }, unexpected, {}},
        {"a bar without a valid date", [](ScriptedFidal& f) { f.timestamps[1].date = 20050230; }, unexpected, {}},
        {"an invalid start", [](ScriptedFidal& f) { f.validateCode = FD_INVALID_DATE; }, unexpected, {}},
    };
    for (const Case& c : cases) {
        auto api = std::make_shared<ScriptedFidal>();
        api->addBar(20050103, 12.5, 1e6);
        // 5e9 exceeds the largest 32-bit unsigned value, so this bar must come out with the volume
        // 4294967295.
        api->addBar(20050104, 0.1, 5e9);
        // Runs after the bars are added, because one script changes the date of the second bar.
        c.script(*api);
        LogCapture log;
        TALibDataSetFactory source(api);
        const Fetched f = fetchOne(source, midnight(2005, 1, 3), midnight(2005, 1, 4), QStringLiteral("ABC"));
        EXPECT_EQ(f.failure, c.failure) << c.what;
        EXPECT_EQ(api->allocated, 1) << c.what;
        // The database handle goes back once on each path, including those where the history is
        // refused or a bar is invalid.
        EXPECT_EQ(api->freed, 1) << c.what;
        // Compared with each other rather than with 1, since a refused request allocates no
        // history and must release none.
        EXPECT_EQ(api->historiesFreed, api->historiesAllocated) << c.what;
        if (!c.log.isEmpty()) {
            EXPECT_EQ(log.lines(), c.log) << c.what;
        }
        if (c.failure.isEmpty()) {
            // Fatal, because the next check dereferences the set.
            ASSERT_TRUE(f.set) << c.what;
            EXPECT_EQ(barTexts(*f.set), QStringList({"2005-01-03 12.5 12.5 12.5 12.5 1000000",
                                                     "2005-01-04 0.1 0.1 0.1 0.1 4294967295"}));
        } else {
            EXPECT_FALSE(f.set) << c.what;
        }
    }
}

TEST(FidalSource, AHandleTheLayerRefusesRaisesWithTheCodesText)
{
    auto api = std::make_shared<ScriptedFidal>();
    api->allocCode = FD_LIB_NOT_INITIALIZED;
    LogCapture log;
    TALibDataSetFactory source(api);
    try {
        fetchOne(source, midnight(2005, 1, 3), midnight(2005, 1, 4), QStringLiteral("ABC"));
        // Reached only when nothing was thrown. A refused database raises an exception, unlike a
        // refused history, which becomes a failure text.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("TALibFailure"));
        EXPECT_EQ(e.reason(), QStringLiteral("FD-Lib Error 1(FD_LIB_NOT_INITIALIZED): FD_Initialize was not called"));
    }
    EXPECT_EQ(log.lines(), QStringList({"Database alloc failed",
                                        "FD-Lib Error 1(FD_LIB_NOT_INITIALIZED): FD_Initialize was not called"}));
    // The refused call handed out no handle, so there is nothing to free.
    EXPECT_EQ(api->freed, 0);
}

TEST(FidalSource, TheRequestCarriesTheTickerAdjustmentsAndPeriod)
{
    auto api = std::make_shared<ScriptedFidal>();
    TALibDataSetFactory source(api);
    source.setAdjustsForDividends(true);
    fetchOne(source, midnight(2005, 1, 3), std::nullopt, QStringLiteral("ABC"));
    // Plain numbers instead of the layer's constants, so a changed constant shows up here.
    EXPECT_EQ(api->source.id, 6u);
    EXPECT_EQ(api->source.flags, 2u);
    EXPECT_STREQ(api->source.country, "us");
    EXPECT_EQ(api->sourceSymbol, "ABC");
    EXPECT_EQ(api->historySymbol, "ABC");
    EXPECT_EQ(api->request.period, 32700u);
    EXPECT_EQ(api->request.fields, 9u);
    EXPECT_EQ(api->request.start.date, 20050103u);
    EXPECT_EQ(api->request.start.time, 0u);
    // A missing end bound travels as the zero date.
    EXPECT_EQ(api->request.end.date, 0u);

    // A ticker longer than the buffer is cut where a character begins.
    const QString longTicker = QString(1022, QLatin1Char('A')) + QStringLiteral("é") + QString(900, QLatin1Char('B'));
    fetchOne(source, std::nullopt, std::nullopt, longTicker);
    // At most 1023 bytes fit, as the last request shows. The 1022 letters leave one byte, but "é"
    // takes two in UTF-8, so it is dropped whole with everything after it.
    EXPECT_EQ(api->historySymbol, QByteArray(1022, 'A'));
    EXPECT_EQ(api->request.start.date, 0u);
    // The adjustments belong to the source and outlast a fetch: dividends are still on from the
    // first request.
    EXPECT_EQ(api->source.flags, 2u);
    source.setAdjustsForSplits(true);
    source.setAdjustsForDividends(false);
    fetchOne(source, std::nullopt, std::nullopt, QString(2000, QLatin1Char('C')));
    // Each letter is one byte here, so the cut falls exactly at the limit.
    EXPECT_EQ(api->historySymbol, QByteArray(1023, 'C'));
    EXPECT_EQ(api->source.flags, 4u);
}

TEST(FidalSource, ThroughTheLayerItselfAnUnservedSymbolFailsAndNothingIsRegistered)
{
    const ScopedFidal fidal;
    TALibDataSetFactory source;
    const Fetched f = fetchOne(source, midnight(2005, 1, 3), midnight(2005, 1, 4), QStringLiteral("ABC"));
    EXPECT_FALSE(f.set);
    // The same text the scripted code 37 gives. Only its beginning is compared, which leaves out
    // the web address.
    EXPECT_TRUE(f.failure.startsWith(QStringLiteral("Downloading of price data for the stock 'ABC' failed.")));
    EXPECT_THROW(DataSetFactory::registeredDataSourceNameForFactoryClass(TALibDataSetFactory::dataSourceClass()),
                 Exception);
}

TEST(FidalConversions, DatesGoByTheirOwnZoneAndComeBackInTheDefaultOne)
{
    FidalApi& api = *FidalApi::standard();
    // A late evening in Tokyo: converting it to another zone would change the clock time and often
    // the day, so a conversion by mistake shows in the packed numbers.
    const QDateTime tokyo(QDate(2005, 1, 3), QTime(23, 30, 15), QTimeZone("Asia/Tokyo"));
    const FD_Timestamp t = FDTimestampFromNSCalendarDate(tokyo, api);
    EXPECT_EQ(t.date, 20050103u);
    // Packed like the date: 23 * 10000 + 30 * 100 + 15 = 233015.
    EXPECT_EQ(t.time, 233015u);
    const CalendarDate back = NSCalendarDateFromFDTimestamp(t, api);
    // Checked separately, because QDateTime's equality compares moments and would accept the same
    // moment in another zone.
    EXPECT_EQ(back.timeZone(), defaultTimeZone());
    EXPECT_EQ(back, QDateTime(QDate(2005, 1, 3), QTime(23, 30, 15), defaultTimeZone()));

    // With date set, the date calls fail. With it cleared they return 0, which lets the conversion
    // go on to the time call, and that one always fails.
    struct Refusing : FidalApi {
        bool date = true;
        FD_RetCode SetDate(uint32_t, uint32_t, uint32_t, FD_Timestamp*) override { return date ? 2 : 0; }
        FD_RetCode SetTime(uint32_t, uint32_t, uint32_t, FD_Timestamp*) override { return 2; }
        FD_RetCode GetDate(const FD_Timestamp*, uint32_t*, uint32_t*, uint32_t*) override { return date ? 2 : 0; }
        FD_RetCode GetTime(const FD_Timestamp*, uint32_t*, uint32_t*, uint32_t*) override { return 2; }
    } refusing;
    const auto reasonOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.name() + QStringLiteral(": ") + e.reason();
        }
        // Makes a missing exception appear as a readable mismatch instead of passing unnoticed.
        return QStringLiteral("no exception");
    };
    for (bool date : {true, false}) {
        refusing.date = date;
        EXPECT_EQ(reasonOf([&] { FDTimestampFromNSCalendarDate(tokyo, refusing); }),
                  date ? "FIDALFailure: FD_SetDate failed." : "FIDALFailure: FD_SetTime failed.");
        EXPECT_EQ(reasonOf([&] { NSCalendarDateFromFDTimestamp(t, refusing); }),
                  date ? "FIDALFailure: FD_GetDate failed." : "FIDALFailure: FD_GetTime failed.");
    }
}

}  // namespace
