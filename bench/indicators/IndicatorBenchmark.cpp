// Each indicator evaluated for every day of a 5,000-day price history, as a simulation evaluates
// a rule, beside the bare TA call over the same windows. A pass starts from a freshly parsed tree,
// so whatever the indicator computes once per price data set is paid inside the pass.
//
// The table at the end gives, per indicator, the median time per day of the evaluation and of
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

#include <cstdio>
#include <map>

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

float evaluateDays(Expression& e, int32_t first, int32_t last)
{
    EvaluationDictionary dictionary(&history(), first);
    float sum = 0;
    for (int32_t d = first; d <= last; ++d) {
        dictionary.setDayIndex(d);
        sum += e.floatValueForDictionary(dictionary);
    }
    return sum;
}

void indicatorPass(benchmark::State& state, const char* text)
{
    int64_t days = 0;
    for (auto _ : state) {
        ExpressionPtr e = parsed(text);
        if (!e) {
            state.SkipWithError("does not parse");
            return;
        }
        const auto [first, last] = evaluatedDays(*e);
        benchmark::DoNotOptimize(evaluateDays(*e, first, last));
        days += last - first + 1;
    }
    setPerDay(state, days);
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

// The library called directly over the windows the indicator reads, the series ready-made.
void barePass(benchmark::State& state, const char* text, bool wholeHistory)
{
    ExpressionPtr e = parsed(text);
    auto* indicator = dynamic_cast<TALibFunction*>(e.get());
    const TA_FuncHandle* handle = nullptr;
    const TA_FuncInfo* info = nullptr;
    TA_ParamHolder* holder = nullptr;
    if (!indicator || TA_GetFuncHandle(indicator->TALibFunctionName(), &handle) != TA_SUCCESS ||
        TA_GetFuncInfo(handle, &info) != TA_SUCCESS || TA_ParamHolderAlloc(handle, &holder) != TA_SUCCESS) {
        state.SkipWithError("no such function");
        return;
    }
    EvaluationDictionary noDay;
    const TAOptionValues options = indicator->inputOptionsForDictionary(noDay);
    for (unsigned i = 0; i < options.count; ++i) {
        const TA_OptInputParameterInfo* o = nullptr;
        TA_GetOptInputParameterInfo(handle, i, &o);
        if (o->type == TA_OptInput_RealRange || o->type == TA_OptInput_RealList)
            TA_SetOptInputParamReal(holder, i, options.values[i].floatValue());
        else
            TA_SetOptInputParamInteger(holder, i, options.values[i].intValue());
    }
    TA_Integer lookback = 0;
    TA_GetLookback(holder, &lookback);
    const Columns& c = columns();
    std::vector<double> outputs[3];
    for (auto& o : outputs) o.resize(c.close.size());
    std::vector<int> integers(c.close.size());
    const auto [first, last] = evaluatedDays(*e);
    int64_t days = 0;
    for (auto _ : state) {
        for (int32_t d = first; d <= last; ++d) {
            const size_t at = wholeHistory ? 0 : size_t(d - lookback);
            int reals = 0;
            for (unsigned i = 0; i < info->nbInput; ++i) {
                const TA_InputParameterInfo* in = nullptr;
                TA_GetInputParameterInfo(handle, i, &in);
                if (in->type == TA_Input_Real) {
                    TA_SetInputParamRealPtr(holder, i, (reals++ == 0 ? c.close.data() : c.volume.data()) + at);
                } else {
                    TA_SetInputParamPricePtr(holder, i, c.open.data() + at, c.high.data() + at, c.low.data() + at,
                                             c.close.data() + at, c.volume.data() + at, nullptr);
                }
            }
            for (unsigned i = 0; i < info->nbOutput; ++i) {
                const TA_OutputParameterInfo* out = nullptr;
                TA_GetOutputParameterInfo(handle, i, &out);
                if (out->type == TA_Output_Real)
                    TA_SetOutputParamRealPtr(holder, i, outputs[i].data());
                else
                    TA_SetOutputParamIntegerPtr(holder, i, integers.data());
            }
            TA_Integer begin = 0, count = 0;
            const TA_Integer start = wholeHistory ? 0 : lookback, end = wholeHistory ? d : lookback;
            TA_CallFunc(holder, start, end, &begin, &count);
            benchmark::DoNotOptimize(outputs[0][0]);
        }
        days += last - first + 1;
    }
    TA_ParamHolderFree(holder);
    setPerDay(state, days);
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

// Collects the medians and prints them as one table after the usual report.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median" || run.error_occurred) continue;
            const auto it = run.counters.find("per_day");
            if (it != run.counters.end()) perDay_[run.run_name.function_name] = it->second.value * 1e9;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-38s %12s %12s %12s\n", "indicator (ns per day)", "evaluation", "bare call", "adapter");
        for (const char* text : Texts) {
            const double whole = perDay_[std::string("indicator/") + text];
            const double bare = perDay_[std::string("bare/") + text];
            std::printf("%-38s %12.1f %12.1f %12.1f\n", text, whole, bare, whole - bare);
        }
        std::printf("\n%-38s %12s %12s\n", "whole history (ns per day)", "first 1000", "last 1000");
        for (const char* text : WholeHistory) {
            std::printf("%-38s %12.1f %12.1f\n", text, perDay_[std::string("early/") + text],
                        perDay_[std::string("late/") + text]);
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

// Medians of five repetitions of a few passes each.
void measured(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
}

int main(int argc, char** argv)
{
    startTALib();
    for (const char* text : Texts) {
        measured(benchmark::RegisterBenchmark((std::string("indicator/") + text).c_str(), indicatorPass, text));
        measured(
            benchmark::RegisterBenchmark((std::string("bare/") + text).c_str(), barePass, text, isWholeHistory(text)));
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
