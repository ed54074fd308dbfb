#pragma once

#include "TALibSeries.h"
#include "expressions/BranchExpression.h"

#include <array>
#include <memory>
#include <span>
#include <variant>
#include <vector>

struct TA_ParamHolder;

namespace qv::expr {

// Where one optional input of a TA function takes its value from: an argument slot, or a value
// fixed by the indicator.
struct TAOptionSource {
    int32_t slot = -1;
    Number fixed;

    static constexpr TAOptionSource fromSlot(int32_t slot) { return {slot, Number()}; }
    static constexpr TAOptionSource fixedValue(Number value) { return {-1, value}; }
};

// Where most indicators take their subject and their period from.
inline constexpr int32_t SubjectInFirstSlot[] = {0};
inline constexpr TAOptionSource OptionFromFirstSlot[] = {TAOptionSource::fromSlot(0)};
inline constexpr TAOptionSource OptionFromSecondSlot[] = {TAOptionSource::fromSlot(1)};
// A period from the second slot and a deviation multiplier of 1, for the variance and the
// standard deviation.
inline constexpr TAOptionSource PeriodAndUnitDeviation[] = {TAOptionSource::fromSlot(1),
                                                            TAOptionSource::fixedValue(Number::numberWithFloat(1.0f))};
// The moving-average type option of the library that names the simple moving average.
inline constexpr Number SimpleMovingAverageType = Number::numberWithInt(0);

// The values of a function's optional inputs for one evaluation, in the function's order.
struct TAOptionValues {
    static constexpr size_t Capacity = 8;
    std::array<Number, Capacity> values{};
    size_t count = 0;
};

// A series of one expression over a run of days: 32-bit integers or doubles.
using TAData = std::variant<std::vector<int32_t>, std::vector<double>>;

// The node through which the indicators ask the TA library for a value. A concrete indicator only
// declares data: the function's name, which of its outputs is the value, the argument slots, which
// arguments are the function's input series (the subjects) and where its optional inputs come
// from. For one evaluated day the node passes the function the run of lookback + 1 days ending at
// the "Day index" argument and returns the function's one output element for that day.
//
// On Balance Volume, the Chaikin A/D line and the Parabolic SAR depend on the whole history: they
// are given every day from the first one the price data set (and the subject) allows up to the
// evaluated day, and the value is the last output.
//
// The library is reached only through its abstract interface (functions looked up by name,
// parameter holders, TA_CallFunc). Its settings (the unstable periods) are made once at program
// start, before any evaluation. Every failed library call, broken count or index is an
// internal-inconsistency failure; unknown parameter types raise "InvalidType".
//
// A node keeps, besides its parameter holder, values it computed over a price data set: the
// series of its subjects and, for the three whole-history functions, the outputs over the whole
// set. They are keyed on the set's revision and are used only where they give exactly what
// evaluating again would, with the same failures; setUsesCaches(false) evaluates everything
// afresh instead.
class TALibFunction : public BranchExpression {
    QV_EXPRESSION_KIND(TALibFunction, BranchExpression)

    TALibFunction();
    explicit TALibFunction(SubExpressions subExpressions);
    ~TALibFunction() override;
    void changeSubExpressions(SubExpressions subExpressions) override;

    // Class data that each indicator provides.
    virtual const char* TALibFunctionName() const = 0;
    virtual int32_t outputIndex() const { return 0; }
    // The argument slots feeding the function's real and integer input series, in its order.
    virtual std::span<const int32_t> subjectSlots() const { return {}; }
    // The sources of the function's optional inputs, in its order.
    virtual std::span<const TAOptionSource> optionSources() const { return {}; }

    size_t lastDayInRangeSubExpressionIndex() const { return numberOfSubExpressions() - 1; }
    SubExpressions subjectExpressions() const;
    // The values of the optional inputs, evaluated with the dictionary.
    TAOptionValues inputOptionsForDictionary(EvaluationDictionary& dictionary);

    bool hasFloatValue() const override { return true; }
    // Never constant when the function reads the price data.
    bool isConstant() const override;

    // The library's lookback for the options evaluated with the dictionary: the number of days
    // before the one computed that the function reads. Includes the unstable period set at start.
    int32_t lookbackForDictionary(EvaluationDictionary& dictionary);

    // The series of an expression over the days of a run relative to the dictionary's day (0
    // without a day index), oldest first; data type 0 gives 32-bit integers, 1 doubles.
    static TAData TADataOfExpression(Expression& expression, int32_t dataType, IntRange dayRange,
                                     EvaluationDictionary& dictionary);

    // A real output narrowed to a float; an integer output as it is.
    float floatValueForDictionary(EvaluationDictionary& dictionary) override;
    // An integer output as it is; a real output in whole units, saturating at the 32-bit limits.
    int32_t integerValueForDictionary(EvaluationDictionary& dictionary) override;

    // first = (s = TIME_INDEPENDENT ? D : D + s) - L and last = (s' = TIME_INDEPENDENT ? D : D + s'),
    // D the "Day index", s and s' the days the arguments read (and day 0 when the function reads
    // the price data, whose window it is), L the lookback. Options from
    // slots that need not be constant take the function's default here, so the query reads no
    // prices; a lookback the library refuses counts as 0 (evaluating fails instead).
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary) override;

    // Process-wide; on by default. Off, every evaluation computes its series and calls the library
    // afresh: the reference the caches are measured against.
    static void setUsesCaches(bool usesCaches);
    static bool usesCaches();

protected:
    // The three functions whose value depends on every earlier day.
    virtual bool readsWholeHistory() const { return false; }

private:
    struct FunctionInfo;
    struct Result {
        bool isInteger = false;
        double real = 0.0;
        int32_t integer = 0;
    };
    struct Inputs;
    struct HistoryCache;

    const FunctionInfo& functionInfo() const;
    TA_ParamHolder* parameterHolder();
    void setInputOptions(TA_ParamHolder* holder, const TAOptionValues& values);
    int32_t lookbackOfHolder(const TA_ParamHolder* holder) const;
    int32_t lookbackForRequiredDays(EvaluationDictionary& dictionary);
    Result evaluate(EvaluationDictionary& dictionary);
    Result windowValue(EvaluationDictionary& dictionary, TA_ParamHolder* holder, int64_t first, int32_t lookback);
    Result historyValue(EvaluationDictionary& dictionary, TA_ParamHolder* holder, int64_t last, int32_t lookback,
                        const TAOptionValues& options);
    void setInputData(TA_ParamHolder* holder, EvaluationDictionary& dictionary, int64_t first, int32_t count,
                      Inputs& inputs);
    int64_t firstHistoryDay();
    bool subjectsCanBeCached() const;
    void dropCaches();

    mutable std::unique_ptr<FunctionInfo> functionInfo_;
    TA_ParamHolder* holder_ = nullptr;
    std::array<SubjectSeries, 2> subjectSeries_;
    PriceColumnsPtr priceColumns_;
    std::unique_ptr<HistoryCache> historyCache_;
    mutable int8_t subjectsCacheable_ = -1;
};

}  // namespace qv::expr
