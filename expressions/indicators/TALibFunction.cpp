/*
 * Evaluates an indicator through TA-Lib's abstract interface, guided by what the library reports
 * about the function the subclass names. evaluate() sets the options on the node's parameter
 * holder, asks for the lookback and passes on to windowValue(), which computes a single output, or
 * to historyValue(), which runs from the first usable day. Both get their series from
 * setInputData(). The holder and the caches belong to the node and are changed without a lock, so
 * one node must not be evaluated on two threads at once.
 */
#include "TALibFunction.h"

#include "expressions/ClosePrice.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindFor.h"
#include "expressions/HighPrice.h"
#include "expressions/Literal.h"
#include "expressions/LowPrice.h"
#include "expressions/OpenPrice.h"
#include "foundation/Exception.h"
#include "marketdata/PriceDataSet.h"

#include <QSet>
#include <algorithm>
#include <atomic>

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(TALibFunction);

namespace {

// Size of the fixed output arrays. functionInfo() refuses a function with more outputs, so the
// evaluating methods index the arrays without a further check.
constexpr size_t MaximumOutputs = 5;

// Relaxed access is enough for this flag, because no other data is published through it.
std::atomic<bool> cachesInUse{true};

// Reads a bar's share count exactly: the float value of Volume rounds counts above 2^24.
class VolumeCount final : public DataSetExpression {
public:
    // The literal 0 is the day offset: the node reads the evaluated day itself.
    VolumeCount() : DataSetExpression(SubExpressions{Literal::literalWithInt(0)}) {}
    TAVolume volumeForDictionary(EvaluationDictionary& dictionary)
    {
        // As a float, 16777217 would become 16777216; the count is therefore taken from the entry
        // directly.
        return taVolume(entryForDictionary(dictionary).volume);
    }
};

// The price accessors of the evaluated day; they keep no state, so every thread may share them.
template <class Accessor>
Expression& priceOfDay()
{
    // There is one node for each accessor type. The language guarantees that a static local is
    // initialised once, even when several threads arrive together.
    static const ExpressionPtr node = std::make_shared<Accessor>(SubExpressions{Literal::literalWithInt(0)});
    return *node;
}

VolumeCount& volumeOfDay()
{
    static VolumeCount node;
    return node;
}

// The values of an expression (or of a bar's volume) on count days from an absolute day on,
// oldest first. The dictionary's day index is left at the last day evaluated.
template <class T, class Read>
std::vector<T> seriesOverDays(EvaluationDictionary& dictionary, int64_t first, int64_t count, Read read)
{
    // A negative count gives an empty series; cast to size_t directly, it would ask for an
    // enormous one.
    std::vector<T> series(size_t(std::max<int64_t>(count, 0)), T());
    for (size_t i = 0; i < series.size(); ++i) {
        // The day is absolute: first 10 and count 3 read days 10, 11 and 12. Callers keep a
        // SavedDayIndex to put the dictionary back afterwards.
        setEvaluatedDay(dictionary, first + int64_t(i));
        series[i] = read(dictionary);
    }
    return series;
}

// The values are floats widened to double, so the library works on doubles that carry no more than
// float precision.
std::vector<double> realSeries(Expression& e, EvaluationDictionary& dictionary, int64_t first, int64_t count)
{
    return seriesOverDays<double>(dictionary, first, count, [&e](EvaluationDictionary& d) {
        return static_cast<double>(e.floatValueForDictionary(d));
    });
}

std::vector<int32_t> integerSeries(Expression& e, EvaluationDictionary& dictionary, int64_t first, int64_t count)
{
    return seriesOverDays<int32_t>(dictionary, first, count,
                                   [&e](EvaluationDictionary& d) { return e.integerValueForDictionary(d); });
}

// The kinds have to match as well as the values, so an integer 2 and a float 2 are treated as
// different options. A mismatch costs no more than a rebuild of the history cache.
bool sameOptions(const TAOptionValues& a, const TAOptionValues& b)
{
    if (a.count != b.count) return false;
    for (size_t i = 0; i < a.count; ++i) {
        if (a.values[i].kind() != b.values[i].kind() || !(a.values[i] == b.values[i])) return false;
    }
    return true;
}

// Kinds are compared by address. The set is built on first use, so that the repeated lookups made
// while walking a tree do not search the factory's list.
const QSet<const ExpressionKind*>& builtinKinds()
{
    static const QSet<const ExpressionKind*> kinds = [] {
        const QList<const ExpressionKind*>& list = ExpressionFactory::builtinExpressionClasses();
        return QSet<const ExpressionKind*>(list.begin(), list.end());
    }();
    return kinds;
}

// Whether the tree's value depends on nothing but the price data set and the day: true for trees
// made of built-in kinds alone.
bool dependsOnlyOnTheDay(const Expression& e)
{
    // An unlisted kind anywhere in the tree makes the answer false: its value might change with
    // something that the caches do not notice.
    if (!builtinKinds().contains(&e.kind())) return false;
    if (const auto* branch = dynamic_cast<const BranchExpression*>(&e)) {
        for (const ExpressionPtr& child : branch->subExpressions()) {
            if (!dependsOnlyOnTheDay(*child)) return false;
        }
    }
    return true;
}

// The callers add in 64 bits and clamp at the end, so extreme day offsets cannot overflow.
// INT32_MIN itself is not returned; a smaller day becomes INT32_MIN + 1.
int32_t clampedDay(int64_t day)
{
    return static_cast<int32_t>(std::clamp<int64_t>(day, INT32_MIN + int64_t(1), INT32_MAX));
}

}  // namespace

// What the library tells about the function, looked up once per node.
struct TALibFunction::FunctionInfo {
    // The handle and the descriptions belong to the library and are not freed here.
    const TA_FuncHandle* handle = nullptr;
    const TA_FuncInfo* info = nullptr;
    // The three lists are in the library's order, so an index into them is also the parameter
    // number to pass to the library.
    std::vector<const TA_InputParameterInfo*> inputs;
    std::vector<const TA_OptInputParameterInfo*> options;
    std::vector<const TA_OutputParameterInfo*> outputs;
    // A function with a price input changes from day to day even if all its arguments are
    // constant.
    bool hasPriceInput = false;
};

// The series of one evaluation that are not held by a cache; they live until the call returns.
struct TALibFunction::Inputs {
    // The holder keeps pointers to the inner vectors' elements. Adding another series may move the
    // inner vectors, but their elements stay where they are, so pointers set earlier remain valid.
    std::vector<std::vector<double>> reals;
    std::vector<std::vector<int32_t>> integers;
    std::vector<std::vector<TAVolume>> volumes;
};

// The chosen output of one call over the whole run of days a state of the set allows.
struct TALibFunction::HistoryCache {
    // The revision, first day, lookback and options together are the key of the cache;
    // historyValue() recomputes when one of them differs.
    uint64_t revision = 0;
    int64_t first = 0;
    // One past the last day covered. When it equals first, the cache holds no values for its key.
    int64_t end = 0;
    // Element 0 of the values belongs to day first + lookback, the first day with an output.
    int32_t lookback = 0;
    TAOptionValues options;
    // Tells which of the two vectors below holds the values; the other stays empty.
    bool isInteger = false;
    std::vector<double> reals;
    std::vector<TA_Integer> integers;
};

TALibFunction::TALibFunction() = default;

TALibFunction::TALibFunction(SubExpressions subExpressions) : BranchExpression(std::move(subExpressions)) {}

TALibFunction::~TALibFunction()
{
    // The holder is allocated on first use, so a node that was never evaluated has none to free.
    if (holder_) TA_ParamHolderFree(holder_);
}

// Cached values came from the old children and have to go. The holder and the function info stay,
// since they depend on the function and not on its arguments.
void TALibFunction::changeSubExpressions(SubExpressions subExpressions)
{
    BranchExpression::changeSubExpressions(std::move(subExpressions));
    dropCaches();
}

void TALibFunction::dropCaches()
{
    for (SubjectSeries& series : subjectSeries_) series.clear();
    priceColumns_.reset();
    historyCache_.reset();
    // -1 means undecided; subjectsCanBeCached() examines the new subjects when it is next asked.
    subjectsCacheable_ = -1;
}

// The switch applies to all nodes at once. Existing caches are not cleared by it: they are passed
// over while it is off and can be used again later.
void TALibFunction::setUsesCaches(bool usesCaches)
{
    cachesInUse.store(usesCaches, std::memory_order_relaxed);
}

bool TALibFunction::usesCaches()
{
    return cachesInUse.load(std::memory_order_relaxed);
}

// Looks the function up on first use. The constructor could not do this, as the virtual
// TALibFunctionName() would not yet reach the subclass. The result is stored after the last check,
// so a failed lookup leaves nothing behind and the next call tries again.
const TALibFunction::FunctionInfo& TALibFunction::functionInfo() const
{
    if (functionInfo_) return *functionInfo_;
    auto f = std::make_unique<FunctionInfo>();
    QV_ASSERT(TA_GetFuncHandle(TALibFunctionName(), &f->handle) == TA_SUCCESS && f->handle,
              QStringLiteral("TA_GetFuncHandle failed."));
    QV_ASSERT(TA_GetFuncInfo(f->handle, &f->info) == TA_SUCCESS && f->info, QStringLiteral("TA_GetFuncInfo failed."));
    const TA_FuncInfo& info = *f->info;
    for (unsigned i = 0; i < info.nbInput; ++i) {
        const TA_InputParameterInfo* in = nullptr;
        QV_ASSERT(TA_GetInputParameterInfo(f->handle, i, &in) == TA_SUCCESS && in,
                  QStringLiteral("TA_GetInputParameterInfo failed."));
        f->hasPriceInput = f->hasPriceInput || in->type == TA_Input_Price;
        f->inputs.push_back(in);
    }
    for (unsigned i = 0; i < info.nbOptInput; ++i) {
        const TA_OptInputParameterInfo* option = nullptr;
        QV_ASSERT(TA_GetOptInputParameterInfo(f->handle, i, &option) == TA_SUCCESS && option,
                  QStringLiteral("TA_GetOptInputParameterInfo failed."));
        f->options.push_back(option);
    }
    // Checked before any output is bound, because the buffers that receive them have a fixed
    // number of places.
    QV_ASSERT(info.nbOutput <= MaximumOutputs, QStringLiteral("Output buffer too small."));
    for (unsigned i = 0; i < info.nbOutput; ++i) {
        const TA_OutputParameterInfo* out = nullptr;
        QV_ASSERT(TA_GetOutputParameterInfo(f->handle, i, &out) == TA_SUCCESS && out,
                  QStringLiteral("TA_GetOutputParameterInfo failed."));
        if (out->type != TA_Output_Real && out->type != TA_Output_Integer)
            raise(ExceptionName::InvalidType, QStringLiteral("Invalid output type"));
        f->outputs.push_back(out);
    }
    // The output chosen must be one the function has.
    const int32_t k = outputIndex();
    // windowValue() and historyValue() use this index without testing it again. For a function
    // with 3 outputs, 0 to 2 are accepted.
    QV_ASSERT(k >= 0 && size_t(k) < MaximumOutputs && unsigned(k) < info.nbOutput,
              QStringLiteral("Output index is invalid."));
    functionInfo_ = std::move(f);
    return *functionInfo_;
}

// Constant arguments are not enough: a parabolic SAR with literals in all its slots still follows
// the prices of the day.
bool TALibFunction::isConstant() const
{
    if (!BranchExpression::isConstant()) return false;
    // Reading the function's inputs cannot fail for the built-in indicators; a node whose function
    // is unknown fails when evaluated instead.
    try {
        return !functionInfo().hasPriceInput;
    } catch (const qv::Exception&) {
        return true;
    }
}

// Collects the subjects in the order of subjectSlots(), which is the order of the function's
// inputs. The result shares the child nodes and does not copy them.
SubExpressions TALibFunction::subjectExpressions() const
{
    SubExpressions subjects;
    for (int32_t slot : subjectSlots()) {
        QV_ASSERT(slot >= 0 && size_t(slot) < numberOfSubExpressions(),
                  QStringLiteral("Wrong number of subject expressions."));
        subjects.push_back(subExpressions()[size_t(slot)]);
    }
    return subjects;
}

// Returns the options in the library's order, evaluated on the dictionary's current day. A
// negative slot marks a fixed value that does not come from an argument. For T3, the sources name
// slot 2 and then slot 1, giving period and factor.
TAOptionValues TALibFunction::inputOptionsForDictionary(EvaluationDictionary& dictionary)
{
    TAOptionValues values;
    for (const TAOptionSource& source : optionSources()) {
        QV_ASSERT(values.count < TAOptionValues::Capacity, QStringLiteral("Wrong number of input options."));
        if (source.slot < 0) {
            values.values[values.count++] = source.fixed;
            continue;
        }
        QV_ASSERT(size_t(source.slot) < numberOfSubExpressions(), QStringLiteral("Wrong number of input options."));
        values.values[values.count++] = subExpression(size_t(source.slot))->numberValueForDictionary(dictionary);
    }
    return values;
}

// One holder serves all evaluations of the node. Whatever was set on it remains, including
// pointers to buffers that are gone since, so each evaluation sets options, inputs and outputs
// anew before the call.
TA_ParamHolder* TALibFunction::parameterHolder()
{
    if (holder_) return holder_;
    const FunctionInfo& f = functionInfo();
    TA_ParamHolder* holder = nullptr;
    QV_ASSERT(TA_ParamHolderAlloc(f.handle, &holder) == TA_SUCCESS && holder,
              QStringLiteral("Failed to allocate parameter holder."));
    holder_ = holder;
    return holder_;
}

void TALibFunction::setInputOptions(TA_ParamHolder* holder, const TAOptionValues& values)
{
    const FunctionInfo& f = functionInfo();
    // Too few values would leave an option at what the holder had before, so the counts must match
    // exactly.
    QV_ASSERT(values.count == f.options.size(), QStringLiteral("Wrong number of input options."));
    for (unsigned i = 0; i < values.count; ++i) {
        // The library's declared type decides the conversion, not the kind of the number: an
        // integer given for a real option is passed as a double.
        switch (f.options[i]->type) {
            case TA_OptInput_RealRange:
            case TA_OptInput_RealList:
                QV_ASSERT(TA_SetOptInputParamReal(holder, i, static_cast<double>(values.values[i].floatValue())) ==
                              TA_SUCCESS,
                          QStringLiteral("Setting real input data failed."));
                break;
            case TA_OptInput_IntegerRange:
            case TA_OptInput_IntegerList:
                QV_ASSERT(TA_SetOptInputParamInteger(holder, i, values.values[i].intValue()) == TA_SUCCESS,
                          QStringLiteral("Setting integer input data failed."));
                break;
            default: raise(ExceptionName::InvalidType, QStringLiteral("Invalid input option parameter type."));
        }
    }
}

// The answer depends on the options currently on the holder, so setInputOptions() has to come
// first. A lookback of 14 means that an output needs its own day and the 14 days before it.
int32_t TALibFunction::lookbackOfHolder(const TA_ParamHolder* holder) const
{
    TA_Integer lookback = 0;
    QV_ASSERT(TA_GetLookback(holder, &lookback) == TA_SUCCESS, QStringLiteral("TA_GetLookback failed."));
    return lookback;
}

// Replaces the options on the shared holder as a side effect.
int32_t TALibFunction::lookbackForDictionary(EvaluationDictionary& dictionary)
{
    TA_ParamHolder* holder = parameterHolder();
    setInputOptions(holder, inputOptionsForDictionary(dictionary));
    return lookbackOfHolder(holder);
}

// Finds the lookback before any prices need be at hand. Unlike lookbackForDictionary(), it
// evaluates an option's argument only if that is constant; otherwise it uses the library's
// default.
int32_t TALibFunction::lookbackForRequiredDays(EvaluationDictionary& dictionary)
{
    TA_ParamHolder* holder = parameterHolder();
    const FunctionInfo& f = functionInfo();
    TAOptionValues values;
    for (const TAOptionSource& source : optionSources()) {
        QV_ASSERT(values.count < TAOptionValues::Capacity && values.count < f.options.size(),
                  QStringLiteral("Wrong number of input options."));
        // Stays null for a fixed option, and also for a slot number beyond the arguments; both
        // then use the source's fixed value.
        const Expression* slot = source.slot >= 0 && size_t(source.slot) < numberOfSubExpressions()
                                     ? subExpression(size_t(source.slot))
                                     : nullptr;
        Number value = source.fixed;
        if (slot && slot->isConstant())
            value = subExpression(size_t(source.slot))->numberValueForDictionary(dictionary);
        // An option that may read prices never changes how many days the function reads.
        else if (slot)
            value = Number::numberWithFloat(static_cast<float>(f.options[values.count]->defaultValue));
        values.values[values.count++] = value;
    }
    setInputOptions(holder, values);
    // The library reports -1 for options it refuses. Taken as 0, this cannot move the first
    // required day later; evaluate() is where such options raise.
    return std::max(lookbackOfHolder(holder), 0);
}

// The result is relative to the evaluated day: the window's last day, plus the earliest day the
// arguments ask for, less the lookback. With a day index of -1, arguments that need day 0 and a
// lookback of 14, this is -1 + 0 - 14 = -15. Arguments that need day -3 make it -18.
int32_t TALibFunction::firstDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    QV_ASSERT(numberOfSubExpressions() > 0, QStringLiteral("Wrong number of subexpressions."));
    int32_t s = BranchExpression::firstDayOfRequiredDataForDictionary(dictionary);
    // The price input reads the window's own days, as an argument of relative day 0 would.
    if (functionInfo().hasPriceInput) s = MinOfDayIndexes(s, 0);
    const int64_t day = subExpression(lastDayInRangeSubExpressionIndex())->integerValueForDictionary(dictionary);
    const int64_t lookback = lookbackForRequiredDays(dictionary);
    // TIME_INDEPENDENT is a marker and not a number of days, so it must not enter the sum.
    return clampedDay((s == TIME_INDEPENDENT ? day : day + s) - lookback);
}

// Counterpart of firstDayOfRequiredDataForDictionary(). No lookback is subtracted, because the
// window ends on the day the index names: a day index of -1 with arguments that need day 0 gives
// -1.
int32_t TALibFunction::lastDayOfRequiredDataForDictionary(EvaluationDictionary& dictionary)
{
    QV_ASSERT(numberOfSubExpressions() > 0, QStringLiteral("Wrong number of subexpressions."));
    int32_t s = BranchExpression::lastDayOfRequiredDataForDictionary(dictionary);
    if (functionInfo().hasPriceInput) s = MaxOfDayIndexes(s, 0);
    const int64_t day = subExpression(lastDayInRangeSubExpressionIndex())->integerValueForDictionary(dictionary);
    return clampedDay(s == TIME_INDEPENDENT ? day : day + s);
}

// Type 0 gives integers and type 1 reals. The range is relative to the evaluated day: on day 100,
// location -4 and length 5 read days 96 to 100. The dictionary is back on day 100 when the method
// returns.
TAData TALibFunction::TADataOfExpression(Expression& expression, int32_t dataType, IntRange dayRange,
                                         EvaluationDictionary& dictionary)
{
    if (dataType != 0 && dataType != 1) raise(ExceptionName::InvalidType, QStringLiteral("Invalid type of TA data."));
    if (dataType == 0)
        QV_ASSERT(expression.hasIntegerValue(), QStringLiteral("Expression does not have integer value."));
    else
        QV_ASSERT(expression.hasFloatValue(), QStringLiteral("Expression does not have floating point value."));
    const SavedDayIndex saved(dictionary);
    const int64_t first = int64_t(saved.day()) + dayRange.location;
    TAData data;
    if (dataType == 0)
        data = integerSeries(expression, dictionary, first, dayRange.length);
    else
        data = realSeries(expression, dictionary, first, dayRange.length);
    saved.restore(dictionary);
    return data;
}

bool TALibFunction::subjectsCanBeCached() const
{
    // Walking the trees is repeated work for every evaluation, so the answer is kept until
    // dropCaches() resets it.
    if (subjectsCacheable_ < 0) {
        // There must be a series for each subject. A function without subjects passes, which lets
        // price-only indicators use the history cache.
        bool cacheable = subjectSlots().size() <= subjectSeries_.size();
        for (int32_t slot : subjectSlots()) {
            cacheable = cacheable && size_t(slot) < numberOfSubExpressions() &&
                        dependsOnlyOnTheDay(*subExpressions()[size_t(slot)]);
        }
        subjectsCacheable_ = cacheable ? 1 : 0;
    }
    return subjectsCacheable_ == 1;
}

// Gives the holder the inputs for count days from the absolute day first on. The library stores
// the pointers and copies nothing, so the caller must keep inputs alive, and the caches unchanged,
// until TA_CallFunc has returned.
void TALibFunction::setInputData(TA_ParamHolder* holder, EvaluationDictionary& dictionary, int64_t first, int32_t count,
                                 Inputs& inputs)
{
    const FunctionInfo& f = functionInfo();
    const std::span<const int32_t> slots = subjectSlots();
    const SavedDayIndex saved(dictionary);
    const marketdata::PriceDataSet* set = dictionary.priceDataSet();
    // Inside the set the series come from the caches; days outside it fail or are rare.
    const bool cached = usesCaches() && set && first >= 0 && first + count <= int64_t(set->numberOfEntries());
    // Counts subjects apart from j, because a price input takes no subject slot.
    size_t k = 0;
    for (unsigned j = 0; j < f.inputs.size(); ++j) {
        const TA_InputParameterInfo& input = *f.inputs[j];
        if (input.type == TA_Input_Real || input.type == TA_Input_Integer) {
            QV_ASSERT(k < slots.size() && size_t(slots[k]) < numberOfSubExpressions(),
                      QStringLiteral("Wrong number of subject expressions."));
            Expression& subject = *subExpression(size_t(slots[k]));
            if (input.type == TA_Input_Integer) {
                QV_ASSERT(subject.hasIntegerValue(), QStringLiteral("Expression does not have integer value."));
                // Integer series are read afresh on every call, even when the caches are on.
                inputs.integers.push_back(integerSeries(subject, dictionary, first, count));
                QV_ASSERT(TA_SetInputParamIntegerPtr(holder, j, inputs.integers.back().data()) == TA_SUCCESS,
                          QStringLiteral("Setting integer input data failed."));
            } else {
                QV_ASSERT(subject.hasFloatValue(), QStringLiteral("Expression does not have floating point value."));
                const double* data = nullptr;
                // subjectsCanBeCached() has made sure that k is within subjectSeries_.
                if (cached && subjectsCanBeCached()) {
                    data = subjectSeries_[k].valuesOnDays(subject, dictionary, first, count);
                } else {
                    inputs.reals.push_back(realSeries(subject, dictionary, first, count));
                    data = inputs.reals.back().data();
                }
                QV_ASSERT(TA_SetInputParamRealPtr(holder, j, data) == TA_SUCCESS,
                          QStringLiteral("Setting real input data failed."));
            }
            // Reading the series left the dictionary on its last day; the caller still needs the
            // original one.
            saved.restore(dictionary);
            ++k;
            continue;
        }
        if (input.type != TA_Input_Price) raise(ExceptionName::InvalidType, QStringLiteral("Invalid parameter type."));
        // Fields the function does not ask for stay null.
        const double* fields[4] = {};
        const TAVolume* volume = nullptr;
        const TA_InputFlags flags[4] = {TA_IN_PRICE_OPEN, TA_IN_PRICE_HIGH, TA_IN_PRICE_LOW, TA_IN_PRICE_CLOSE};
        if (cached) {
            // A new revision of the set means its prices may have changed, so columns taken from
            // the old one are replaced.
            if (!priceColumns_ || priceColumns_->revision != set->revision()) priceColumns_ = priceColumnsOfSet(*set);
            const std::vector<double>* columns[4] = {&priceColumns_->open, &priceColumns_->high, &priceColumns_->low,
                                                     &priceColumns_->close};
            // The columns start at day 0 of the set. Adding first makes element 0 of the input the
            // first day wanted, as in the series built afresh.
            for (int i = 0; i < 4; ++i) {
                if (input.flags & flags[i]) fields[i] = columns[i]->data() + first;
            }
            if (input.flags & TA_IN_PRICE_VOLUME) volume = priceColumns_->volume.data() + first;
        } else {
            // Without the caches, each field goes through the ordinary price expressions, one day
            // at a time. The order must match flags above.
            Expression* accessors[4] = {&priceOfDay<OpenPrice>(), &priceOfDay<HighPrice>(), &priceOfDay<LowPrice>(),
                                        &priceOfDay<ClosePrice>()};
            for (int i = 0; i < 4; ++i) {
                if (!(input.flags & flags[i])) continue;
                inputs.reals.push_back(realSeries(*accessors[i], dictionary, first, count));
                fields[i] = inputs.reals.back().data();
            }
            if (input.flags & TA_IN_PRICE_VOLUME) {
                inputs.volumes.push_back(seriesOverDays<TAVolume>(
                    dictionary, first, count,
                    [](EvaluationDictionary& d) { return volumeOfDay().volumeForDictionary(d); }));
                volume = inputs.volumes.back().data();
            }
            saved.restore(dictionary);
        }
        // The arguments are open, high, low, close, volume and open interest; there is no series
        // for the last.
        QV_ASSERT(TA_SetInputParamPricePtr(holder, j, fields[0], fields[1], fields[2], fields[3], volume, nullptr) ==
                      TA_SUCCESS,
                  QStringLiteral("Setting input param failed."));
    }
    // A surplus subject slot would otherwise be ignored without notice.
    QV_ASSERT(k == slots.size(), QStringLiteral("Wrong number of subject expressions."));
}

namespace {

// Binds every output of the function to its own typed buffer of count elements.
struct OutputBuffers {
    // An output fills the vector of its own type at its index; the vector of the other type stays
    // empty there.
    std::array<std::vector<double>, MaximumOutputs> reals;
    std::array<std::vector<TA_Integer>, MaximumOutputs> integers;
};

}  // namespace

// The order matters: the lookback can be asked for once the options are set, and the window once
// the lookback is known. On day 100 with a day index of -1 and a lookback of 14, last is 99 and
// the window starts on day 85.
TALibFunction::Result TALibFunction::evaluate(EvaluationDictionary& dictionary)
{
    QV_ASSERT(numberOfSubExpressions() > 0, QStringLiteral("Wrong number of subexpressions."));
    TA_ParamHolder* holder = parameterHolder();
    const TAOptionValues options = inputOptionsForDictionary(dictionary);
    setInputOptions(holder, options);
    const int32_t lookback = lookbackOfHolder(holder);
    // Refused options show up as a negative lookback, which would otherwise give a window that
    // starts after its end.
    QV_ASSERT(lookback >= 0, QStringLiteral("TA-Lib refused the input options."));
    const int64_t last = int64_t(dictionary.dayIndex()) +
                         subExpression(lastDayInRangeSubExpressionIndex())->integerValueForDictionary(dictionary);
    // A function whose output depends on all earlier days would give a different value if it were
    // started at the window.
    if (readsWholeHistory()) return historyValue(dictionary, holder, last, lookback, options);
    return windowValue(dictionary, holder, last - lookback, lookback);
}

// Reads lookback + 1 days, the fewest that give an output, and asks for that output alone. With a
// lookback of 14 the input holds indexes 0 to 14 and the call runs from 14 to 14.
TALibFunction::Result TALibFunction::windowValue(EvaluationDictionary& dictionary, TA_ParamHolder* holder,
                                                 int64_t first, int32_t lookback)
{
    const FunctionInfo& f = functionInfo();
    Inputs inputs;
    setInputData(holder, dictionary, first, lookback + 1, inputs);
    // One element for each output is enough, since the call covers a single index. All outputs are
    // bound, not just the chosen one, because the library refuses to run with any left unset.
    double reals[MaximumOutputs] = {};
    TA_Integer integers[MaximumOutputs] = {};
    for (unsigned i = 0; i < f.outputs.size(); ++i) {
        if (f.outputs[i]->type == TA_Output_Real) {
            QV_ASSERT(TA_SetOutputParamRealPtr(holder, i, &reals[i]) == TA_SUCCESS,
                      QStringLiteral("Setting output real param failed."));
        } else {
            QV_ASSERT(TA_SetOutputParamIntegerPtr(holder, i, &integers[i]) == TA_SUCCESS,
                      QStringLiteral("Setting integer output param failed."));
        }
    }
    TA_Integer begin = 0, elements = 0;
    QV_ASSERT(TA_CallFunc(holder, lookback, lookback, &begin, &elements) == TA_SUCCESS,
              QStringLiteral("TA Lib function call failed."));
    QV_ASSERT(elements == 1, QStringLiteral("Wrong number of elements returned by TA lib function."));
    // A later begin would mean that the function needed more days than its lookback said, and the
    // value would belong to another day.
    QV_ASSERT(begin == lookback, QStringLiteral("Begin index did not equal start index."));
    const size_t k = size_t(outputIndex());
    Result result;
    result.isInteger = f.outputs[k]->type == TA_Output_Integer;
    result.real = reals[k];
    result.integer = integers[k];
    return result;
}

int64_t TALibFunction::firstHistoryDay()
{
    // The first day on which every subject has the earlier days it reads.
    EvaluationDictionary none;
    int64_t first = 0;
    for (const ExpressionPtr& subject : subjectExpressions()) {
        const int32_t s = subject->firstDayOfRequiredDataForDictionary(none);
        // The subject's first day is relative, so one that needs day -4 cannot be read before day
        // 4. Subjects that need no earlier day leave the start at 0.
        if (s != TIME_INDEPENDENT) first = std::max(first, -int64_t(s));
    }
    return first;
}

// Answers from the cache where it can, filling it first if its key has changed. Days the cache
// does not cover are computed by a separate call, which also raises the errors.
TALibFunction::Result TALibFunction::historyValue(EvaluationDictionary& dictionary, TA_ParamHolder* holder,
                                                  int64_t last, int32_t lookback, const TAOptionValues& options)
{
    const FunctionInfo& f = functionInfo();
    const size_t k = size_t(outputIndex());
    const int64_t first = firstHistoryDay();
    const marketdata::PriceDataSet* set = dictionary.priceDataSet();

    // One call over the whole run of days serves every day: the function's output on a day
    // depends only on the days up to it.
    if (usesCaches() && set && subjectsCanBeCached()) {
        if (!historyCache_) historyCache_ = std::make_unique<HistoryCache>();
        HistoryCache& cache = *historyCache_;
        // One key is held at a time, so options that change from day to day cause a new run at
        // each change.
        if (cache.revision != set->revision() || cache.first != first || cache.lookback != lookback ||
            !sameOptions(cache.options, options)) {
            // The key is written before the run, with an empty range of days. If the run then
            // fails, the same key does not start it again, and later calls go straight to the
            // separate computation below.
            cache = HistoryCache();
            cache.revision = set->revision();
            cache.first = cache.end = first;
            cache.lookback = lookback;
            cache.options = options;
            const SavedDayIndex saved(dictionary);
            // The run stops at the end of the set, or sooner if a subject's usable run of days
            // ends before that.
            int64_t end = int64_t(set->numberOfEntries());
            for (size_t s = 0; s < subjectSlots().size(); ++s)
                end = std::min(end, subjectSeries_[s].endOfRunFrom(*subjectExpressions()[s], dictionary, first));
            saved.restore(dictionary);
            const int64_t count = end - first;
            // The run needs at least one day beyond the lookback to give an output, and the
            // library counts days in 32 bits.
            if (count > lookback && count <= INT32_MAX) {
                Inputs inputs;
                setInputData(holder, dictionary, first, int32_t(count), inputs);
                OutputBuffers buffers;
                for (unsigned i = 0; i < f.outputs.size(); ++i) {
                    if (f.outputs[i]->type == TA_Output_Real) {
                        // The first lookback days have no output: 100 days with a lookback of 14
                        // give 86 values.
                        buffers.reals[i].resize(size_t(count - lookback));
                        QV_ASSERT(TA_SetOutputParamRealPtr(holder, i, buffers.reals[i].data()) == TA_SUCCESS,
                                  QStringLiteral("Setting output real param failed."));
                    } else {
                        buffers.integers[i].resize(size_t(count - lookback));
                        QV_ASSERT(TA_SetOutputParamIntegerPtr(holder, i, buffers.integers[i].data()) == TA_SUCCESS,
                                  QStringLiteral("Setting integer output param failed."));
                    }
                }
                TA_Integer begin = 0, elements = 0;
                // A failure does not raise here. The cache keeps its empty range, and the
                // computation below reports the error for the day that was asked for.
                if (TA_CallFunc(holder, 0, TA_Integer(count - 1), &begin, &elements) == TA_SUCCESS &&
                    begin == lookback && elements == count - lookback) {
                    cache.end = end;
                    cache.isInteger = f.outputs[k]->type == TA_Output_Integer;
                    cache.reals = std::move(buffers.reals[k]);
                    cache.integers = std::move(buffers.integers[k]);
                }
            }
        }
        if (last >= cache.first + lookback && last < cache.end) {
            // With first 0 and lookback 14, day 20 is element 6.
            const size_t at = size_t(last - cache.first - lookback);
            Result result;
            result.isInteger = cache.isInteger;
            if (cache.isInteger)
                result.integer = cache.integers[at];
            else
                result.real = cache.reals[at];
            return result;
        }
    }

    // Afresh: every day from the first one on, and the last output. Days past the set's end are
    // not evaluated: the price input fails on the first of them.
    int64_t count = last - first + 1;
    // In a set of 100 entries with first 0, a request for day 500 is cut from 501 days to 101, the
    // last being day 100, the first one outside. Without a set, a single day is enough to fail.
    if (f.hasPriceInput) count = std::min(count, set ? int64_t(set->numberOfEntries()) - first + 1 : int64_t(1));
    QV_ASSERT(count > 0 && count <= INT32_MAX, QStringLiteral("Wrong number of elements returned by TA lib function."));
    Inputs inputs;
    setInputData(holder, dictionary, first, int32_t(count), inputs);
    OutputBuffers buffers;
    // With no more days than the lookback there will be no output, but one element is kept so that
    // the library still gets a valid pointer. The check after the call then raises.
    const size_t outputs = size_t(std::max<int64_t>(count - lookback, 1));
    for (unsigned i = 0; i < f.outputs.size(); ++i) {
        if (f.outputs[i]->type == TA_Output_Real) {
            buffers.reals[i].resize(outputs);
            QV_ASSERT(TA_SetOutputParamRealPtr(holder, i, buffers.reals[i].data()) == TA_SUCCESS,
                      QStringLiteral("Setting output real param failed."));
        } else {
            buffers.integers[i].resize(outputs);
            QV_ASSERT(TA_SetOutputParamIntegerPtr(holder, i, buffers.integers[i].data()) == TA_SUCCESS,
                      QStringLiteral("Setting integer output param failed."));
        }
    }
    TA_Integer begin = 0, elements = 0;
    QV_ASSERT(TA_CallFunc(holder, 0, TA_Integer(count - 1), &begin, &elements) == TA_SUCCESS,
              QStringLiteral("TA Lib function call failed."));
    // Ten days with a lookback of 14 end here: the library returns no elements, while count -
    // lookback is -4.
    QV_ASSERT(elements == count - lookback && elements > 0,
              QStringLiteral("Wrong number of elements returned by TA lib function."));
    QV_ASSERT(begin == lookback, QStringLiteral("Begin index did not equal start index."));
    Result result;
    result.isInteger = f.outputs[k]->type == TA_Output_Integer;
    // The outputs run up to the last input day, so the last element is the value for the day asked
    // for.
    if (result.isInteger)
        result.integer = buffers.integers[k][size_t(elements - 1)];
    else
        result.real = buffers.reals[k][size_t(elements - 1)];
    return result;
}

// Real results are narrowed from double to float. An integer result beyond 2^24 may be rounded, so
// integerValueForDictionary() is the one to use for exact counts.
float TALibFunction::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    const Result r = evaluate(dictionary);
    return r.isInteger ? static_cast<float>(r.integer) : static_cast<float>(r.real);
}

int32_t TALibFunction::integerValueForDictionary(EvaluationDictionary& dictionary)
{
    const Result r = evaluate(dictionary);
    // An integer output is returned unchanged. A real one goes through a helper, because a plain
    // cast of a double outside the range of int32_t is undefined.
    return r.isInteger ? r.integer : saturatingIntFromFloat(r.real);
}

}  // namespace qv::expr
