/*
 * Drives the signals window's controller from request to table against scripted price sources,
 * with the clock, the log and the alerts under the tests' control. A test gives a controller
 * strategies, a stock list and a maker of data set factories, starts a request and waits for
 * requestEnded; then it compares rows, alert sheets and log lines. Two tests hold a source back,
 * to overtake a request with a newer one and to close the window under it. The last two start from
 * the document's command and work on the shared controller, which outlives a test, so a maker set
 * on it has to be taken back.
 */
#include "SignalsTestSupport.h"
#include "app/QVDocument.h"
#include "app/SignalsWindow.h"
#include "app/SignalsWindowController.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include "expressions/BranchExpression.h"
#include "expressions/ExpressionConstants.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindFor.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "simulation/TradeStrategyDescriptor.h"
#include "tests/common/TestSupport.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace qv::test {

// A rule kind whose evaluation fails with a failure that is no expression failure.
class BoomTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(BoomTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary()
    {
        expr::DescriptionRecord record;
        record.name = QStringLiteral("Boom");
        // The failure test adds this same keyword to the shared factory before it compiles a rule
        // that uses it.
        record.keywords = {QStringLiteral("TestBoom")};
        return record;
    }
    static const expr::ParameterDescriptions& parameterDescriptions()
    {
        // Static because a reference to it is returned. The one slot takes a number, which is why
        // the test rule reads TestBoom(Close(-1)).
        static const expr::ParameterDescriptions slots{
            expr::ParameterDescription(expr::FloatType, nullptr, false, QStringLiteral("x"), QString())};
        return slots;
    }
    // True, since TestBoom(...) stands alone as a buy rule and a rule has to give a yes or no.
    bool hasBooleanValue() const override { return true; }
    bool booleanValueForDictionary(expr::EvaluationDictionary&) override
    {
        // The name and the text raised here are the last two lines of the log entry that the
        // failure test expects, so a change to either has to be made there too.
        raise(QStringLiteral("Boom"), QStringLiteral("The test kind failed."));
    }
};
QV_DEFINE_EXPRESSION_KIND(BoomTestKind);

}  // namespace qv::test

namespace {

using namespace qv;
using app::SignalsWindowController;
using qv::test::RecordingAlertPresenter;
using qv::test::SourceScript;

const QString Rising30 = QStringLiteral("GT(Close(-1), Close(-30))");
const QString BuyAtOpen = QStringLiteral("Market-Buy at open of trading");
const QString FutureData = QStringLiteral("Not applicable. Strategy uses future data.");

// Reads the table through the same calls a table view would make and joins the four cells of a row
// with bars, as in "AAA|S|5 Mar 07|Hold", so that a whole table compares as one list.
QStringList rows(const SignalsWindowController& controller)
{
    QStringList out;
    for (int r = 0; r < controller.numberOfRowsInTableView(); ++r) {
        QStringList cells;
        for (const char* column : {"stock", "strategy", "lastTradingDate", "signal"})
            cells.append(controller.objectValueForTableColumn(QLatin1String(column), r).toString());
        out.append(cells.join(u'|'));
    }
    return out;
}

// Gives the recorded alerts as "title|message" and checks on the way that they were sheets on this
// controller's window, not free-standing alerts. An empty list means that nothing was reported.
QStringList sheets(const RecordingAlertPresenter& alerts, const SignalsWindowController& controller)
{
    QStringList out;
    for (const auto& alert : alerts.alerts) {
        EXPECT_EQ(alert.kind, RecordingAlertPresenter::Alert::Sheet);
        EXPECT_EQ(alert.window, controller.window());
        out.append(alert.title + u'|' + alert.message);
    }
    return out;
}

// Fixes the time at 6 March 2007, 15:30, one day after the scripts' usual last bar, and collects
// log lines for the length of one test. Start dates can then be written out as constants.
class SignalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousClock = Clock::setSource([] {
            return QDateTime(QDate(2007, 3, 6), QTime(15, 30), defaultTimeZone());
        });
        // The sink writes into this fixture, so it must be replaced again before the fixture goes
        // away; TearDown does that.
        previousSink = Log::setSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override
    {
        // Workers are drained first, while the fixed clock and the collecting sink are still in
        // place, so that work left over from a test does not run on into the restored ones.
        qv::test::drainWorkers();
        Log::setSink(previousSink);
        Clock::setSource(previousClock);
    }

    // Requests through a source over the script and waits until the request has ended.
    void request(SignalsWindowController& controller, const std::shared_ptr<SourceScript>& script)
    {
        // The maker holds its own shared pointer to the script, so the script lives as long as the
        // controller may still ask for a source.
        controller.setDataSetFactoryMaker([script] { return std::make_shared<qv::test::ScriptedSource>(script); });
        int ended = 0;
        // Connected before the request starts, so that an end reported early is counted as well.
        const auto connection = QObject::connect(&controller, &SignalsWindowController::requestEnded, [&] { ++ended; });
        controller.generateAndDisplaySignals();
        // An expectation and not an assertion: after a timeout the function still goes on to the
        // disconnect, without which the connection would keep a reference to the local counter.
        EXPECT_TRUE(qv::test::waitUntil([&] { return ended > 0; }));
        QObject::disconnect(connection);
    }

    RecordingAlertPresenter alerts;
    Clock::Source previousClock;
    Log::Sink previousSink;
    QStringList logLines;
};

TEST_F(SignalsTest, MonthsOfDataFollowTheEarliestDayAnyRuleReads)
{
    struct Case {
        int32_t firstDay;
        int months;
    };
    // The cases add to a base of six months one month per started twenty days back: -1 and -20
    // give 7, -30 and -40 give 8, and -41 starts a third twenty and gives 9. Day 0 and a rule that
    // depends on no day add nothing and stay at 6.
    const Case cases[] = {{-30, 8}, {-40, 8}, {-41, 9}, {-20, 7}, {-1, 7}, {0, 6}, {expr::TIME_INDEPENDENT, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(SignalsWindowController::monthsOfDataForFirstDay(c.firstDay), c.months) << c.firstDay;

    // Through a request: now less the months, as a day; no end. The earliest day of all the
    // strategies counts.
    struct RequestCase {
        QList<QStringList> strategies;
        QDate start;
    };
    // Counted back from 6 March 2007. In the first case the strategies reach to day -5, to day -30
    // and to no day; -30 decides, which is 8 months and so 6 July 2006. Close(-41) takes 9 months,
    // 6 June 2006. A rule that reads no prices still asks for 6 months, 6 September 2006.
    const RequestCase requests[] = {
        {{{QStringLiteral("GT(Close(-1), Close(-5))")}, {Rising30}, {QStringLiteral("true")}}, QDate(2006, 7, 6)},
        {{{QStringLiteral("GT(Close(-41), 1)")}}, QDate(2006, 6, 6)},
        {{{QStringLiteral("true")}}, QDate(2006, 9, 6)},
    };
    for (const RequestCase& r : requests) {
        SignalsWindowController controller;
        sim::TradeStrategyList strategies;
        for (const QStringList& rules : r.strategies) strategies.push_back(qv::test::strategy(QStringLiteral("S"), rules));
        controller.setStrategies(strategies);
        controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA")));
        const auto script = SourceScript::make({{"AAA", 60}});
        request(controller, script);
        const auto [start, end] = script->boundsOf(QStringLiteral("AAA"));
        ASSERT_TRUE(start.has_value());
        // The clock stands at 15:30, yet the bound is midnight: the time of day must not reach the
        // source.
        EXPECT_EQ(*start, midnight(r.start)) << r.start.toString().toStdString();
        EXPECT_FALSE(end.has_value());
    }
}

TEST_F(SignalsTest, RowsStrategyByStrategyWithTheNextDaysSignalOrTheFutureDataText)
{
    SignalsWindowController controller;
    // Closes rise by one a day, so Rising is true and yields its order, while Falling compares the
    // last close with a smaller one and yields Hold. Day 0 is the coming day the signal is meant
    // for, so a rule that reads Close(0) wants prices that are not there yet and gets the text
    // instead of a signal.
    controller.setStrategies({qv::test::strategy(QStringLiteral("Rising"), {Rising30}),
                              qv::test::strategy(QStringLiteral("Same day"), {QStringLiteral("GT(Close(0), Open(0))")}),
                              qv::test::strategy(QStringLiteral("Falling"), {QStringLiteral("LT(Close(-1), Close(-2))")})});
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA BBB")));
    // Close(-1) is the last bar, which makes Close(-30) the thirtieth from the end: BBB's 30 bars
    // are just enough.
    request(controller, SourceScript::make({{"AAA", 40}, {"BBB", 30}}));

    // The strategy is the outer order and the stock the inner one, both as they were given. A
    // strategy that uses future data keeps its rows and its date; only the signal cell differs.
    EXPECT_EQ(rows(controller), QStringList({"AAA|Rising|5 Mar 07|" + BuyAtOpen, "BBB|Rising|5 Mar 07|" + BuyAtOpen,
                                             "AAA|Same day|5 Mar 07|" + FutureData, "BBB|Same day|5 Mar 07|" + FutureData,
                                             "AAA|Falling|5 Mar 07|Hold", "BBB|Falling|5 Mar 07|Hold"}));
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(controller.progressIndicatorIsAnimating());

    // The window's table shows the same rows under the column titles.
    QTableView* view = controller.window()->signalsTableView();
    // Three strategies times two stocks. Row 4 is the first row of Falling, and row 1 is the
    // second stock of Rising.
    ASSERT_EQ(view->model()->rowCount(), 6);
    EXPECT_EQ(view->model()->data(view->model()->index(4, 3)).toString(), QStringLiteral("Hold"));
    EXPECT_EQ(view->model()->data(view->model()->index(1, 0)).toString(), QStringLiteral("BBB"));
    EXPECT_EQ(controller.window()->visibleColumnIdentifiers(),
              QStringList({"stock", "strategy", "lastTradingDate", "signal"}));
    // Moving a header section changes only the visual order; the model's column numbers stay. The
    // identifiers have to follow what the user sees, so "signal" comes first afterwards.
    view->horizontalHeader()->moveSection(3, 0);
    EXPECT_EQ(controller.window()->visibleColumnIdentifiers(),
              QStringList({"signal", "stock", "strategy", "lastTradingDate"}));
}

TEST_F(SignalsTest, SetsThatAreEmptyShortOrMissingAreLeftOutWithOneAlert)
{
    const QString failed = SignalsWindowController::FailedRetrievalTitle + u'|' + SignalsWindowController::FailedRetrievalMessage;
    const QString shortData = SignalsWindowController::NotEnoughDataTitle + u'|' + SignalsWindowController::NotEnoughDataMessage;
    struct Case {
        const char* what;
        QString rule;
        QMap<QString, int> bars;
        QStringList stocksShown;
        QStringList alerts;
    };
    // AAA and BBB are asked for in all cases; a ticker missing from the map is one the source does
    // not know. The rule reads back 30 days, so 30 bars pass and 25 do not. An unknown and an
    // empty set share one alert. With an empty and a short set together, the retrieval alert wins
    // and the other is not shown. The rule "true" reads no bars, so a single one will do.
    const Case cases[] = {
        {"all long enough", Rising30, {{"AAA", 30}, {"BBB", 45}}, {"AAA", "BBB"}, {}},
        {"one short", Rising30, {{"AAA", 40}, {"BBB", 25}}, {"AAA"}, {shortData}},
        {"one unknown", Rising30, {{"AAA", 40}}, {"AAA"}, {failed}},
        {"one empty", Rising30, {{"AAA", 40}, {"BBB", 0}}, {"AAA"}, {failed}},
        {"empty and short: the first alert only", Rising30, {{"AAA", 0}, {"BBB", 25}}, {}, {failed}},
        {"no price data read: any set will do", QStringLiteral("true"), {{"AAA", 1}, {"BBB", 2}}, {"AAA", "BBB"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.alerts.clear();
        SignalsWindowController controller;
        controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {c.rule})});
        controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA BBB")));
        request(controller, SourceScript::make(c.bars));
        QStringList stocks;
        for (int r = 0; r < controller.numberOfRowsInTableView(); ++r)
            stocks.append(controller.objectValueForTableColumn(QStringLiteral("stock"), r).toString());
        EXPECT_EQ(stocks, c.stocksShown);
        // Even when no stock is left, as in the case with an empty and a short set, the request
        // produces a table, only one without rows. That differs from a request that gets no sets
        // at all, which leaves the old table standing.
        EXPECT_TRUE(controller.signalsTable().has_value());
        EXPECT_EQ(sheets(alerts, controller), c.alerts);
    }
}

TEST_F(SignalsTest, NoDataAtAllShowsTheSourcesReasonAndKeepsTheTable)
{
    SignalsWindowController controller;
    controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {Rising30})});
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA")));
    request(controller, SourceScript::make({{"AAA", 40}}));
    // Taken after a request that succeeded, so that "unchanged" means a real row was kept and not
    // that the table was empty before and after.
    const QStringList before = rows(controller);
    ASSERT_EQ(before.size(), 1);

    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("XXX YYY")));
    // The indicator runs on through the report and stops on the next pass of the event loop.
    bool animatingAtReport = false;
    // Connected after the first request, so the value comes from the failing one alone. It is read
    // inside the signal because the indicator may have stopped by the time request() returns.
    QObject::connect(&controller, &SignalsWindowController::requestEnded,
                     [&] { animatingAtReport = controller.progressIndicatorIsAnimating(); });
    request(controller, SourceScript::make({}));
    EXPECT_EQ(sheets(alerts, controller),
              QStringList{SignalsWindowController::NoDataTitle + u'|' + marketdata::DataSetFactory::NoDataSetsCreatedReason});
    EXPECT_EQ(rows(controller), before);
    EXPECT_TRUE(animatingAtReport);
    EXPECT_TRUE(qv::test::waitUntil([&] { return !controller.progressIndicatorIsAnimating(); }));
    // This window is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the indicator itself is hidden.
    EXPECT_FALSE(controller.window()->progressIndicator()->isVisibleTo(controller.window()));
}

TEST_F(SignalsTest, FailuresOfTheAnalysisAlertAndKeepTheLastTable)
{
    // Has to come before strategy() compiles the TestBoom rule below, since the keyword is looked
    // up in this shared factory.
    expr::ExpressionFactory::sharedExpressionFactory().addKeyword(QStringLiteral("TestBoom"),
                                                                   qv::test::BoomTestKind::staticKind());
    SignalsWindowController controller;
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA")));
    controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {Rising30})});
    request(controller, SourceScript::make({{"AAA", 40}}));
    const QStringList before = rows(controller);
    ASSERT_EQ(before.size(), 1);

    struct Case {
        QString rule;
        QString alert;
        QStringList log;
    };
    // The first rule divides by Close(-1) less itself, which is 0: an expression failure, shown
    // with its own text and not logged. The second fails with a plain exception, so the user sees
    // a general message while the name and reason go to the log.
    const Case cases[] = {
        {QStringLiteral("GT(Divide(Close(-1), Subtract(Close(-1), Close(-1))), 1)"),
         SignalsWindowController::ExpressionProblemTitle + u'|' +
             QStringLiteral("During the evaluation of an expression, a divide-by-zero error"),
         {}},
        {QStringLiteral("TestBoom(Close(-1))"),
         SignalsWindowController::UnexpectedErrorTitle + u'|' + SignalsWindowController::UnexpectedErrorMessage,
         {"\nQuorvane reports: Failure in _determineAndDisplaySignals \nBoom\nThe test kind failed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.toStdString());
        alerts.alerts.clear();
        logLines.clear();
        controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {c.rule})});
        request(controller, SourceScript::make({{"AAA", 40}}));
        const QStringList shown = sheets(alerts, controller);
        ASSERT_EQ(shown.size(), 1);
        // Only the start is compared, which leaves room for further text after the divide-by-zero
        // message.
        EXPECT_TRUE(shown[0].startsWith(c.alert)) << shown[0].toStdString();
        EXPECT_EQ(logLines, c.log);
        EXPECT_EQ(rows(controller), before);
    }
}

TEST_F(SignalsTest, OnlyTheLatestRequestFillsTheTable)
{
    SignalsWindowController controller;
    controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {Rising30})});
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA")));

    // The two scripts end on different days, 10 November 2006 and 5 March 2007, so the date column
    // tells which request filled the table.
    const auto first = SourceScript::make({{"AAA", 40}}, QDate(2006, 11, 10));
    first->hold();
    controller.setDataSetFactoryMaker([first] { return std::make_shared<qv::test::ScriptedSource>(first); });
    controller.generateAndDisplaySignals();
    // Held here because the next request gives the controller another factory; this pointer keeps
    // the first one alive so that its delegate can be examined.
    const std::shared_ptr<marketdata::DataSetFactory> firstFactory = controller.dataSetFactory();
    // Waits until the source has really been asked. The second request then overtakes a download
    // under way and not one that has yet to begin.
    ASSERT_TRUE(qv::test::waitUntil([&] { return first->requests() == 1; }));

    request(controller, SourceScript::make({{"AAA", 40}}, QDate(2007, 3, 5)));
    // The overtaken factory has lost its delegate, so a late answer has nobody to go to.
    EXPECT_EQ(firstFactory->delegate(), nullptr);
    EXPECT_EQ(rows(controller), QStringList{"AAA|S|5 Mar 07|" + BuyAtOpen});

    // The first request's late answer reaches no one.
    first->release();
    // The script must be released first, since its worker waits for that. Only after the drain
    // does an unchanged table prove that the late answer was dropped.
    qv::test::drainWorkers();
    EXPECT_EQ(rows(controller), QStringList{"AAA|S|5 Mar 07|" + BuyAtOpen});
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(controller.progressIndicatorIsAnimating());
}

TEST_F(SignalsTest, ClosingTheWindowDuringTheDownloadStopsTheIndicatorAndKeepsTheTable)
{
    SignalsWindowController controller;
    controller.windowWillClose();  // before any request: nothing to cancel
    controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {Rising30})});
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA")));
    // This table ends on 10 November 2006 and the held script on 5 March 2007, so an answer that
    // slipped through after the close would change the date in the row.
    request(controller, SourceScript::make({{"AAA", 40}}, QDate(2006, 11, 10)));
    const QStringList before = rows(controller);
    ASSERT_EQ(before, QStringList{"AAA|S|10 Nov 06|" + BuyAtOpen});

    // The indicator can only be visible on screen in a window that is shown, and close() below
    // needs an open window to act on.
    controller.showWindow();
    const auto held = SourceScript::make({{"AAA", 40}});
    held->hold();
    controller.setDataSetFactoryMaker([held] { return std::make_shared<qv::test::ScriptedSource>(held); });
    controller.generateAndDisplaySignals();
    // Checked without waiting: the indicator starts within the call that makes the request.
    EXPECT_TRUE(controller.progressIndicatorIsAnimating());
    EXPECT_TRUE(controller.window()->progressIndicator()->isVisible());
    controller.window()->close();
    EXPECT_FALSE(controller.progressIndicatorIsAnimating());

    held->release();
    qv::test::drainWorkers();
    EXPECT_EQ(rows(controller), before);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SignalsTest, WithoutAToolsSourceTheConfiguredSourceIsAsked)
{
    // No maker is set in this test, so the controller has to find its source through the
    // registered name and the user defaults. The script is set before the request because the
    // registered class answers from the script set last.
    const QString name = QStringLiteral("Signals test source");
    marketdata::DataSetFactory::registerDataSourceName(name, qv::test::ScriptedSource::dataSourceClass());
    const auto script = SourceScript::make({{"AAA", 40}, {"BBB", 40}});
    qv::test::ScriptedSource::setRegisteredScript(script);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(name, marketdata::DataSetFactory::SelectedStockDataSourceKey);
    defaults.setInteger(2, marketdata::DataSetFactory::DataRetrievalBehaviorKey);  // the source alone

    SignalsWindowController controller;
    controller.setStrategies({qv::test::strategy(QStringLiteral("S"), {Rising30})});
    controller.setStockList(marketdata::StockList(QStringLiteral("L"), QStringLiteral("AAA BBB")));
    int ended = 0;
    QObject::connect(&controller, &SignalsWindowController::requestEnded, [&] { ++ended; });
    controller.generateAndDisplaySignals();
    ASSERT_TRUE(qv::test::waitUntil([&] { return ended > 0; }));
    // One request per ticker of the list.
    EXPECT_EQ(script->requests(), 2);
    EXPECT_EQ(rows(controller).size(), 2);

    // The defaults and the registered script are shared by the whole process, so they are cleared
    // for the tests that follow.
    defaults.removeObjectForKey(marketdata::DataSetFactory::SelectedStockDataSourceKey);
    defaults.removeObjectForKey(marketdata::DataSetFactory::DataRetrievalBehaviorKey);
    qv::test::ScriptedSource::setRegisteredScript(nullptr);
}

// A strategy of the document with one buy rule.
sim::TradeStrategyDescriptorPtr descriptor(const char* name, const QString& rule,
                                           const QString& orderType = QStringLiteral("Market Open"))
{
    auto d = sim::TradeStrategyDescriptor::create();
    d->setName(QString::fromLatin1(name));
    auto r = std::make_shared<sim::SignalRuleDescriptor>();
    r->setSignalType(QStringLiteral("Buy"));
    // The default order type becomes the market-open order in the signal column. The last test
    // passes "Limit" instead, to make the conversion into a strategy fail.
    r->setOrderType(orderType);
    r->setExpressionString(rule);
    d->setSignalRuleDescriptors({r});
    return d;
}

TEST_F(SignalsTest, TheDocumentsCommandHandsOverTheSelectionAndAsks)
{
    app::QVDocument document;
    document.setStrategyDescriptors({descriptor("A", Rising30), descriptor("B", QStringLiteral("true")),
                                     descriptor("C", QStringLiteral("false"))});
    document.setStockLists({std::make_shared<app::ObservableStockList>(QStringLiteral("One"), QStringLiteral("AAA")),
                            std::make_shared<app::ObservableStockList>(QStringLiteral("Two"), QStringLiteral("BBB CCC"))});
    // Picks A and C of three strategies and the second of two lists, so handing over everything,
    // or just the first entries, would show in the rows: B and AAA must not appear.
    document.strategiesController().setSelectionIndexes({0, 2});
    document.stockListsController().setSelectionIndexes({1});
    EXPECT_TRUE(document.validateMenuItem(QStringLiteral("Make Signals")));

    SignalsWindowController& shared = SignalsWindowController::sharedInstance();
    const auto script = SourceScript::make({{"BBB", 40}, {"CCC", 40}});
    shared.setDataSetFactoryMaker([script] { return std::make_shared<qv::test::ScriptedSource>(script); });
    int ended = 0;
    const auto connection = QObject::connect(&shared, &SignalsWindowController::requestEnded, [&] { ++ended; });
    document.generateSignals();
    // The window is up as soon as the command returns, before any data has arrived.
    EXPECT_TRUE(shared.window()->isVisible());
    ASSERT_TRUE(qv::test::waitUntil([&] { return ended > 0; }));
    QObject::disconnect(connection);
    EXPECT_EQ(shared.stockList().name(), QStringLiteral("Two"));
    ASSERT_EQ(shared.strategies().size(), 2u);
    EXPECT_EQ(rows(shared), QStringList({"BBB|A|5 Mar 07|" + BuyAtOpen, "CCC|A|5 Mar 07|" + BuyAtOpen,
                                         "BBB|C|5 Mar 07|Hold", "CCC|C|5 Mar 07|Hold"}));
    shared.window()->close();
    // An empty maker takes this test's script away from the shared controller, which lives on
    // after the test.
    shared.setDataSetFactoryMaker({});
}

TEST_F(SignalsTest, AStrategyTheDocumentCannotMakeEndsTheCommandWithAnAlert)
{
    // An order type this program does not know, as a file of another program may hold.
    app::QVDocument document;
    document.setStrategyDescriptors({descriptor("Foreign", Rising30, QStringLiteral("Limit"))});
    document.setStockLists({std::make_shared<app::ObservableStockList>(QStringLiteral("One"), QStringLiteral("AAA"))});
    document.strategiesController().setSelectionIndexes({0});
    document.stockListsController().setSelectionIndexes({0});

    SignalsWindowController& shared = SignalsWindowController::sharedInstance();
    // A request gives the controller a new factory, so the same pointer afterwards shows that the
    // command ended before it asked for data.
    const auto before = shared.dataSetFactory();
    document.generateSignals();
    EXPECT_EQ(shared.dataSetFactory(), before);  // nothing was asked for
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].title, SignalsWindowController::UnexpectedErrorTitle);
    EXPECT_EQ(alerts.alerts[0].message, SignalsWindowController::UnexpectedErrorMessage);
    EXPECT_EQ(logLines, QStringList{QStringLiteral("Exception InvalidType raised: Invalid type in orderForSignalRuleOrderType...")});
}

}  // namespace
