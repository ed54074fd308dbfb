// A whole simulation as the application runs it: one strategy over ten random-walk stocks of
// 5,000 days each, every summary and performance accumulator of every pair subscribed. The
// counter "per_day" is the time per simulated day (strategy x stock x day); its median should
// stay below 250 ns. The rules alone and the loop alone are measured too, to tell the two
// costs apart. BM_QvsimProcess runs qvsim over the same stocks written as CSV files, start-up
// included; its time should stay below 40 ms.

#include "expressions/Table.h"
#include "expressions/indicators/TALibStartup.h"
#include "marketdata/RandomSource.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "simulation/SimulatingAnalyzer.h"
#include "simulation/SimulationNotifications.h"
#include "simulation/SimulationUserInfo.h"
#include "simulation/TradeStrategyDescriptor.h"
#include "simulation/accumulators/ResultAccumulator.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

using namespace qv;
using namespace qv::sim;

namespace {

constexpr int Stocks = 10;
constexpr int Days = 5000;

const char* const CrossingBuy = "CrossAbove(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)";
const char* const CrossingSell = "CrossBelow(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)";
// Rules of the same shape from the plain operators, for when the crossing ones are not built.
const char* const PlainBuy = "And(GT(Close(-1), Close(-2)), LT(Close(-2), Close(-3)))";
const char* const PlainSell = "And(LT(Close(-1), Close(-2)), GT(Close(-2), Close(-3)))";

// Built on the first call and then shared, so all benchmarks see the same bars. The fixed seed
// makes the walks repeatable from run to run. The function-local static also means that the first
// caller pays for making them, so callers should reach it before their timed loop.
const PriceDataSetList& stocks()
{
    static const PriceDataSetList sets = [] {
        // The random source is shared by all random-walk factories. It is set only while these
        // stocks are made and taken away again below, so the seed affects nothing else.
        marketdata::RandomWalkDataSetFactory::setRandomSource(std::make_shared<marketdata::SeededRandomSource>(2024));
        QDate last(1990, 1, 1);
        // The loop steps past the last weekday it counts. Weekday 5,000 is the Friday 6,997 days
        // after the start, and last ends on the Saturday after it, which is why one day is taken
        // off again below.
        for (int weekdays = 0; weekdays < Days; last = last.addDays(1))
            if (last.dayOfWeek() <= 5) ++weekdays;
        PriceDataSetList list;
        marketdata::RandomWalkDataSetFactory factory;
        for (int i = 0; i < Stocks; ++i) {
            // The reason for a failure is dropped here; wellMade finds a missing or short set
            // later.
            QString failure;
            list << factory.createPriceDataSetForStartDate(midnight(QDate(1990, 1, 1)), midnight(last.addDays(-1)),
                                                           QStringLiteral("S%1").arg(i), failure);
        }
        marketdata::RandomWalkDataSetFactory::setRandomSource(nullptr);
        return list;
    }();
    return sets;
}

SignalRuleDescriptorPtr marketOpen(const QString& type, const char* expression)
{
    auto rule = std::make_shared<SignalRuleDescriptor>();
    rule->setSignalType(type);
    rule->setOrderType(QStringLiteral("Market Open"));
    rule->setExpressionString(QString::fromLatin1(expression));
    return rule;
}

// Nothing when the rules do not compile.
TradeStrategyPtr strategy(const char* buy, const char* sell)
{
    auto descriptor = TradeStrategyDescriptor::create();
    descriptor->setName(QStringLiteral("Crossing"));
    TradeStrategyDescriptor::RuleList rules;
    // A null expression leaves its rule out. With both null the strategy has no rules at all,
    // which is what BM_SimulationWithoutRules asks for.
    if (buy) rules.push_back(marketOpen(QStringLiteral("Buy"), buy));
    if (sell) rules.push_back(marketOpen(QStringLiteral("Sell"), sell));
    descriptor->setSignalRuleDescriptors(rules);
    // The table of failures ends with this function, so a caller learns of a failed compilation
    // only from the null pointer.
    expr::Table failures = expr::Table::failureTable();
    return descriptor->createTradeStrategyWithFailureTable(failures);
}

TradingSpecs noLimits()
{
    TradingSpecs specs;
    specs.setCommission(0);
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(false);
    return specs;
}

// Counts the days between the margins that the rules need at either end of a set. With margins of
// 30 and 0, a set of 5,000 days counts 4,970, and ten sets count 49,700. The entry count is made
// signed before the subtraction, so a set shorter than its margins goes negative and is raised to
// zero instead of wrapping round.
int64_t simulatedDays(const TradeStrategy& s)
{
    int64_t days = 0;
    for (const auto& set : stocks())
        days += std::max<int64_t>(0, int64_t(set->numberOfEntries()) - s.numExcessLowerValues() - s.numExcessUpperValues());
    return days;
}

// The rate flag divides the days of all iterations by the elapsed time, and the invert flag turns
// the result over into seconds per day. For example, 50,000 days in 20 iterations taking 0.1 s are
// 10,000,000 days per second, shown as 100 ns.
void perDay(benchmark::State& state, int64_t days)
{
    state.counters["per_day"] =
        benchmark::Counter(double(days) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The analysis with the accumulators the results window makes for its summary rows.
bool wellMade(benchmark::State& state)
{
    for (const auto& set : stocks())
        if (!set || set->numberOfEntries() != size_t(Days)) {
            // SkipWithError does not leave the function, so the false result is what tells the
            // caller to stop before it uses the sets.
            state.SkipWithError("a random walk lacks days");
            return false;
        }
    return true;
}

void simulate(benchmark::State& state, const TradeStrategyPtr& s)
{
    if (!s) {
        state.SkipWithError("the strategy does not compile");
        return;
    }
    if (!wellMade(state)) return;
    auto account = std::make_shared<TradingAccount>();
    account->setBalance(10000);
    // The order of this list matters: the summary names come first, and the sum of buys below
    // picks its accumulator by position.
    const QStringList names = ResultAccumulatorClass::summaryClassNames() + ResultAccumulatorClass::performanceClassNames();
    int64_t trades = 0;
    for (auto _ : state) {
        // Declared before the registration and the analyzer, and so destroyed after them. The
        // callback fills this vector by reference, so it must outlive both.
        std::vector<std::unique_ptr<ResultAccumulator>> results;
        results.reserve(size_t(names.size() * Stocks));
        // Each time a simulation is about to begin, the callback appends one accumulator per name,
        // so results grows in blocks of names.size(), one block per strategy and stock pair. The
        // registration lasts for one iteration; if it outlived that, the next analysis would make
        // the accumulators twice.
        const ObserverRegistration preparer(NotificationCenter::defaultCenter(), TradeSimulationWillBegin, nullptr,
                                            [&](const Notification& n) {
                                                for (const QString& name : names) {
                                                    results.push_back(ResultAccumulatorClass::named(name)
                                                                          ->resultAccumulatorWithIntermediateResultsRetained(false));
                                                    // The account is the one the notification carries
                                                    // for this simulation, not the one made above the
                                                    // loop.
                                                    results.back()->setAccount(SimulationUserInfo::of(n)->account);
                                                }
                                            });
        SimulatingAnalyzer analyzer({s}, noLimits(), account, stocks());
        analyzer.analyze();
        trades = 0;
        // Takes the accumulator at position 8 of each block. If there were 12 names, the indexes
        // would be 8, 20, 32 and so on. Adding or moving names before that position changes what
        // the "buys" counter shows.
        for (size_t i = 8; i < results.size(); i += size_t(names.size())) trades += results[i]->latestResult().toUInt();
    }
    state.counters["buys"] = double(trades);
    perDay(state, simulatedDays(*s));
}

void BM_SimulationCrossing(benchmark::State& state)
{
    simulate(state, strategy(CrossingBuy, CrossingSell));
}

void BM_SimulationPlainRules(benchmark::State& state)
{
    simulate(state, strategy(PlainBuy, PlainSell));
}

// The loop, the trader and the accumulators alone: a strategy without rules holds every day.
void BM_SimulationWithoutRules(benchmark::State& state)
{
    simulate(state, strategy(nullptr, nullptr));
}

// The rules alone: the day's signal of every simulated day, nothing posted, nothing traded.
void rulesOnly(benchmark::State& state, const TradeStrategyPtr& s)
{
    if (!s) {
        state.SkipWithError("the strategy does not compile");
        return;
    }
    for (auto _ : state) {
        int fired = 0;
        for (const auto& set : stocks()) {
            // The same margins as in simulatedDays, so the days walked here are the days perDay
            // divides by, and the figure can be set against that of a whole simulation.
            const int64_t end = int64_t(set->numberOfEntries()) - s->numExcessUpperValues();
            for (int64_t t = s->numExcessLowerValues(); t < end; ++t)
                fired += s->signalForPriceDataSet(*set, size_t(t)).transactionType();
        }
        // The sum has no meaning of its own; it gives the signals a use, so that the compiler
        // cannot drop the loop.
        benchmark::DoNotOptimize(fired);
    }
    perDay(state, simulatedDays(*s));
}

void BM_RulesCrossing(benchmark::State& state)
{
    rulesOnly(state, strategy(CrossingBuy, CrossingSell));
}

void BM_RulesPlain(benchmark::State& state)
{
    rulesOnly(state, strategy(PlainBuy, PlainSell));
}

#ifdef QVSIM_PATH
// Nine significant digits are enough to get the same float back from its text, so qvsim can read
// the very prices the other benchmarks use. For example, 0.1f becomes 0.100000001.
QString number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return QString::fromLatin1(buffer);
}

// qvsim run over the stocks as CSV files, as a whole process.
void BM_QvsimProcess(benchmark::State& state)
{
    if (!wellMade(state)) return;
    QTemporaryDir dir;
    // The strategy file is named here but written further down, where its path is read back as
    // args[1].
    QStringList args{QStringLiteral("run"), dir.filePath(QStringLiteral("s.json"))};
    for (const auto& set : stocks()) {
        QFile csv(dir.filePath(set->stock().tickerString() + QStringLiteral(".csv")));
        if (!csv.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the price files");
        // The rows are date, open, high, low, close and volume, with no heading. The file object
        // ends with each pass of the loop, which flushes and closes it before qvsim is started.
        QByteArray text;
        for (const auto& e : set->entries())
            text += (QStringList{e.date.date().toString(Qt::ISODate), number(e.open), number(e.high), number(e.low),
                                 number(e.close), QString::number(e.volume)}.join(u',') + u'\n').toLatin1();
        csv.write(text);
        args << QStringLiteral("--csv") << csv.fileName();
    }
    QFile json(args[1]);
    if (!json.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the strategy file");
    // The specs and the investment of 10,000 mirror noLimits() and the balance in simulate, so
    // both ways run the same simulation; a change to one belongs in the other.
    json.write(QStringLiteral(R"({"strategies": [{"name": "Crossing", "rules": [
        {"signalType": "Buy", "orderType": "Market Open", "expressionString": "%1"},
        {"signalType": "Sell", "orderType": "Market Open", "expressionString": "%2"}]}],
        "tradingSpecs": {"commission": 0, "isMaxPurchaseLimit": false, "isMinPurchaseLimit": false},
        "initialInvestment": 10000})")
                   .arg(QLatin1String(state.range(0) ? CrossingBuy : PlainBuy),
                        QLatin1String(state.range(0) ? CrossingSell : PlainSell))
                   .toUtf8());
    // Closed by hand because this object lives until the function ends, and buffered text might
    // otherwise not have reached the file when qvsim reads it.
    json.close();
    for (auto _ : state) {
        QProcess p;
        // With the output discarded, nothing has to be read from the child and its output is not
        // buffered here.
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral(QVSIM_PATH), args);
        // False also when the program could not be started, not only after 60 seconds. Leaving the
        // loop keeps a failed run out of the times.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("qvsim failed");
            break;
        }
        // Nanoseconds are turned into the seconds that manual timing expects. The time runs from
        // just before the start of the process until its end was seen.
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}
// Argument 1 selects the crossing rules and 0 the plain ones.
BENCHMARK(BM_QvsimProcess)->ArgName("crossing")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK(BM_SimulationCrossing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SimulationPlainRules)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SimulationWithoutRules)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RulesCrossing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RulesPlain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to come before the benchmarks, whose rules use moving averages, and the shutdown has to
    // wait until they have all run.
    expr::startTALib();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    expr::shutdownTALib();
    return 0;
}
