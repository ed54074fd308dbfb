// Each indicator evaluated for every day of a 5,000-day price history, as a simulation evaluates
// a rule, beside the bare TA call over the same windows. A pass starts from a freshly parsed tree,
// so whatever the indicator computes once per price data set is paid inside the pass.
//
// The table at the end gives, per indicator, the time per day of the evaluation and of
// the bare call, and their difference: the adapter's own share (building the windows' series,
// setting the options, reading the output), which should stay below 200 ns. For the three
// indicators that read the whole history it also gives the time per day over the first and the
// last thousand days once the tree has seen the set: the two should not differ.

#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "expressions/indicators/TALibFunction.h"
#include "expressions/indicators/TALibStartup.h"
#include "foundation/CalendarDate.h"
#include "marketdata/PriceDataSet.h"
#include "tests/talib/SyntheticBars.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

using namespace qv;
using namespace qv::expr;

namespace {

constexpr int Days = 5000;

const char* const Texts[] = {
    "EMA(Close(0), 30, 0)",
    "KAMA(Close(0), 30, 0)",
    "DEMA(Close(0), 30, 0)",
    "WMA(Close(0), 30, 0)",
    "TEMA(Close(0), 30, 0)",
    "TRIMA(Close(0), 30, 0)",
    "MAMA(Close(0), 0.5, 0.05, 0)",
    "FAMA(Close(0), 0.5, 0.05, 0)",
    "T3(Close(0), 0.7, 5, 0)",
    "DCPeriod(Close(0), 0)",
    "DCPhase(Close(0), 0)",
    "PhasorInPhase(Close(0), 0)",
    "PhasorQuadrature(Close(0), 0)",
    "SineWave(Close(0), 0)",
    "LeadSineWave(Close(0), 0)",
    "TrendMode(Close(0), 0)",
    "HilbertTrendline(Close(0), 0)",
    "LinReg(Close(0), 14, 0)",
    "LinRegSlope(Close(0), 14, 0)",
    "LinRegAngle(Close(0), 14, 0)",
    "LinRegIntercept(Close(0), 14, 0)",
    "TSF(Close(0), 14, 0)",
    "Variance(Close(0), 5, 0)",
    "StdDev(Close(0), 5, 0)",
    "BBand(Close(0), 2, 5, 0)",
    "PCorrel(Close(0), Volume(0), 30, 0)",
    "RSI(Close(0), 14, 0)",
    "APO(Close(0), 12, 26, 0)",
    "TRIX(Close(0), 30, 0)",
    "OBV(Close(0), 0)",
    "DX(14, 0)",
    "ADX(14, 0)",
    "ADXR(14, 0)",
    "PlusDI(14, 0)",
    "MinusDI(14, 0)",
    "PlusDM(14, 0)",
    "MinusDM(14, 0)",
    "AroonUp(14, 0)",
    "AroonDown(14, 0)",
    "AroonOsc(14, 0)",
    "CCI(14, 0)",
    "MFI(14, 0)",
    "WillR(14, 0)",
    "UltOsc(7, 14, 28, 0)",
    "SAR(0.02, 0.2, 0)",
    "ATR(14, 0)",
    "TR(0)",
    "ChaikinAD(0)",
    "ADOsc(3, 10, 0)",
    "AvgPrice(0)",
    "MedPrice(0)",
    "TypPrice(0)",
    "WCPrice(0)",
    // Range operators for comparison; they call no TA function.
    "SMA(Close(0), 30, 0)",
    "CrossAbove(SMA(Close(0), 10, 0), SMA(Close(0), 30, 0), 2, 0)",
};

const char* const WholeHistory[] = {"OBV(Close(0), 0)", "ChaikinAD(0)", "SAR(0.02, 0.2, 0)"};

const marketdata::PriceDataSet& history()
{
    static const marketdata::PriceDataSet set = [] {
        const quorvane::talib::test::Bars bars = quorvane::talib::test::randomWalk(Days, 7);
        marketdata::PriceDataSet s;
        const QDate first(2000, 1, 3);
        for (size_t d = 0; d < bars.close.size(); ++d) {
            s.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(qint64(d))), float(bars.open[d]),
                                                      float(bars.high[d]), float(bars.low[d]), float(bars.close[d]),
                                                      uint32_t(bars.volume[d])));
        }
        return s;
    }();
    return set;
}

ExpressionPtr parsed(const char* text)
{
    Table failures = Table::failureTable();
    ExpressionPtr e =
        ExpressionFactory::sharedExpressionFactory().createExpressionFromString(QString::fromLatin1(text), failures);
    return e && e->validateExpressionTreeTypesWithFailureTable(failures) ? e : nullptr;
}

// The days a simulation would evaluate: those with every day of data the tree needs.
std::pair<int32_t, int32_t> evaluatedDays(Expression& e)
{
    EvaluationDictionary noDay;
    return {-e.firstDayOfRequiredDataForDictionary(noDay),
            int32_t(history().numberOfEntries()) - 1 - e.lastDayOfRequiredDataForDictionary(noDay)};
}

void setPerDay(benchmark::State& state, int64_t days)
{
    state.counters["per_day"] =
        benchmark::Counter(double(days), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The value of the day in the node's own type.
float valueOfDay(Expression& e, EvaluationDictionary& dictionary)
{
    if (e.hasBooleanValue()) return e.booleanValueForDictionary(dictionary) ? 1.0f : 0.0f;
    return e.floatValueForDictionary(dictionary);
}

float evaluateDays(Expression& e, int32_t first, int32_t last)
{
    EvaluationDictionary dictionary(&history(), first);
    float sum = 0;
    for (int32_t d = first; d <= last; ++d) {
        dictionary.setDayIndex(d);
        sum += valueOfDay(e, dictionary);
    }
    return sum;
}

// The columns the bare calls read.
struct Columns {
    std::vector<double> open, high, low, close, volume;
};

const Columns& columns()
{
    static const Columns c = [] {
        Columns k;
        for (const marketdata::PriceDataEntry& e : history().entries()) {
            k.open.push_back(e.open);
            k.high.push_back(e.high);
            k.low.push_back(e.low);
            k.close.push_back(e.close);
            k.volume.push_back(double(e.volume));
        }
        return k;
    }();
    return c;
}

// The library called directly over the window the indicator reads on a day, the series ready-made:
// the subjects are the close and the volume, as in the texts above.
class BareCall {
public:
    BareCall(TALibFunction& indicator, bool wholeHistory) : wholeHistory_(wholeHistory)
    {
        if (TA_GetFuncHandle(indicator.TALibFunctionName(), &handle_) != TA_SUCCESS ||
            TA_GetFuncInfo(handle_, &info_) != TA_SUCCESS || TA_ParamHolderAlloc(handle_, &holder_) != TA_SUCCESS)
            return;
        EvaluationDictionary noDay;
        const TAOptionValues options = indicator.inputOptionsForDictionary(noDay);
        for (unsigned i = 0; i < options.count; ++i) {
            const TA_OptInputParameterInfo* o = nullptr;
            TA_GetOptInputParameterInfo(handle_, i, &o);
            if (o->type == TA_OptInput_RealRange || o->type == TA_OptInput_RealList)
                TA_SetOptInputParamReal(holder_, i, options.values[i].floatValue());
            else
                TA_SetOptInputParamInteger(holder_, i, options.values[i].intValue());
        }
        TA_GetLookback(holder_, &lookback_);
        for (auto& o : reals_) o.resize(columns().close.size());
        integers_.resize(columns().close.size());
    }
    ~BareCall() { TA_ParamHolderFree(holder_); }
    bool usable() const { return holder_ != nullptr; }

    double call(int32_t day)
    {
        const Columns& c = columns();
        const size_t at = wholeHistory_ ? 0 : size_t(day - lookback_);
        int subjects = 0;
        for (unsigned i = 0; i < info_->nbInput; ++i) {
            const TA_InputParameterInfo* in = nullptr;
            TA_GetInputParameterInfo(handle_, i, &in);
            if (in->type == TA_Input_Real) {
                TA_SetInputParamRealPtr(holder_, i, (subjects++ == 0 ? c.close.data() : c.volume.data()) + at);
            } else {
                TA_SetInputParamPricePtr(holder_, i, c.open.data() + at, c.high.data() + at, c.low.data() + at,
                                         c.close.data() + at, c.volume.data() + at, nullptr);
            }
        }
        for (unsigned i = 0; i < info_->nbOutput; ++i) {
            const TA_OutputParameterInfo* out = nullptr;
            TA_GetOutputParameterInfo(handle_, i, &out);
            if (out->type == TA_Output_Real) TA_SetOutputParamRealPtr(holder_, i, reals_[i].data());
            else TA_SetOutputParamIntegerPtr(holder_, i, integers_.data());
        }
        TA_Integer begin = 0, count = 0;
        const TA_Integer start = wholeHistory_ ? 0 : lookback_, end = wholeHistory_ ? day : lookback_;
        TA_CallFunc(holder_, start, end, &begin, &count);
        return reals_[0][0];
    }

private:
    bool wholeHistory_;
    const TA_FuncHandle* handle_ = nullptr;
    const TA_FuncInfo* info_ = nullptr;
    TA_ParamHolder* holder_ = nullptr;
    TA_Integer lookback_ = 0;
    std::vector<double> reals_[3];
    std::vector<int> integers_;
};

double nanosecondsSince(std::chrono::steady_clock::time_point t0, std::chrono::steady_clock::time_point t1)
{
    return std::chrono::duration<double, std::nano>(t1 - t0).count();
}

// A pass over every day from a freshly parsed tree; on each day the evaluation and the bare call
// of the same window, each timed on its own, so the machine's other load falls on both alike.
void pass(benchmark::State& state, const char* text, bool wholeHistory)
{
    double evaluation = 0, bare = 0;
    int64_t days = 0;
    bool callsTheLibrary = false;
    for (auto _ : state) {
        ExpressionPtr e = parsed(text);
        if (!e) {
            state.SkipWithError("does not parse");
            return;
        }
        auto* indicator = dynamic_cast<TALibFunction*>(e.get());
        std::optional<BareCall> call;
        if (indicator) call.emplace(*indicator, wholeHistory);
        callsTheLibrary = call.has_value();
        const auto [first, last] = evaluatedDays(*e);
        EvaluationDictionary dictionary(&history(), first);
        for (int32_t d = first; d <= last; ++d) {
            dictionary.setDayIndex(d);
            // Some functions run slower as the first of the two calls on a day (their buffers are
            // new to the cache), so the order alternates.
            const bool evaluationFirst = d % 2 == 0;
            const auto t0 = std::chrono::steady_clock::now();
            if (evaluationFirst) benchmark::DoNotOptimize(valueOfDay(*e, dictionary));
            else if (call && call->usable()) benchmark::DoNotOptimize(call->call(d));
            const auto t1 = std::chrono::steady_clock::now();
            if (!evaluationFirst) benchmark::DoNotOptimize(valueOfDay(*e, dictionary));
            else if (call && call->usable()) benchmark::DoNotOptimize(call->call(d));
            const auto t2 = std::chrono::steady_clock::now();
            evaluation += nanosecondsSince(evaluationFirst ? t0 : t1, evaluationFirst ? t1 : t2);
            bare += nanosecondsSince(evaluationFirst ? t1 : t0, evaluationFirst ? t2 : t1);
        }
        days += last - first + 1;
    }
    state.counters["per_day"] = evaluation / double(days);
    if (callsTheLibrary) state.counters["bare_per_day"] = bare / double(days);
}

// Once the tree has seen the set, the first and the last thousand days.
void historyDays(benchmark::State& state, const char* text, bool late)
{
    ExpressionPtr e = parsed(text);
    const auto [first, last] = evaluatedDays(*e);
    evaluateDays(*e, first, first);
    const int32_t from = late ? last - 999 : first;
    int64_t days = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateDays(*e, from, from + 999));
        days += 1000;
    }
    setPerDay(state, days);
}

// Collects the fastest repetitions and prints them as one table after the usual report.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "min" || run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            for (const auto& [counter, value] : run.counters) {
                // Rates are in seconds per day, the others in nanoseconds.
                const double ns = (value.flags & benchmark::Counter::kIsRate) ? value.value * 1e9 : value.value;
                perDay_[name + "|" + counter] = ns;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-62s %12s %12s %12s\n", "indicator (ns per day)", "evaluation", "bare call", "adapter");
        for (const char* text : Texts) {
            const double whole = perDay_[std::string("day/") + text + "|per_day"];
            const auto bare = perDay_.find(std::string("day/") + text + "|bare_per_day");
            if (bare == perDay_.end()) std::printf("%-62s %12.1f %12s %12s\n", text, whole, "-", "-");
            else std::printf("%-62s %12.1f %12.1f %12.1f\n", text, whole, bare->second, whole - bare->second);
        }
        std::printf("\n%-62s %12s %12s\n", "whole history (ns per day)", "first 1000", "last 1000");
        for (const char* text : WholeHistory) {
            std::printf("%-62s %12.1f %12.1f\n", text, perDay_[std::string("early/") + text + "|per_day"],
                        perDay_[std::string("late/") + text + "|per_day"]);
        }
    }

private:
    std::map<std::string, double> perDay_;
};

bool isWholeHistory(const char* text)
{
    for (const char* w : WholeHistory) {
        if (std::string(w) == text) return true;
    }
    return false;
}

}  // namespace

// Seven repetitions of a few passes each; the table takes the fastest, the one least disturbed by
// whatever else the machine runs.
void measured(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

int main(int argc, char** argv)
{
    startTALib();
    for (const char* text : Texts) {
        measured(benchmark::RegisterBenchmark((std::string("day/") + text).c_str(), pass, text, isWholeHistory(text)));
    }
    for (const char* text : WholeHistory) {
        measured(benchmark::RegisterBenchmark((std::string("early/") + text).c_str(), historyDays, text, false));
        measured(benchmark::RegisterBenchmark((std::string("late/") + text).c_str(), historyDays, text, true));
    }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    shutdownTALib();
    return 0;
}
