/*
 * Replays recorded TA-Lib results against the linked library and collects each difference as text
 * instead of stopping at the first. checkFile drives it: it loads a JSON file, which is either an
 * index of function names or the recording of one function, compares the function's description,
 * then replays its runs. Each run goes through a Replayer, which makes the library call, and
 * compareCall, which judges the result. The unstable period is a global setting of the library, so
 * runs are grouped by it and checkFile must set it before calling checkRuns; the checks are
 * therefore not fit to run in parallel within one process.
 */
#include "VectorCheck.h"

#include <quorvane/talib.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace quorvane::qvta {

namespace {

// Limits the report of one run: a wrong formula would otherwise give a line for nearly every bar.
constexpr int kMaxProblemsPerRun = 5;

// Return codes are compared by their symbolic name, such as TA_BAD_PARAM, because the recordings
// store that name and not the number.
QString retCodeName(TA_RetCode rc)
{
    TA_RetCodeInfo info;
    TA_SetRetCodeInfo(rc, &info);
    return QString::fromLatin1(info.enumStr);
}

// Accepts a bare array or an object that carries the array under "values". Anything else gives an
// empty vector, and an element that is not a number becomes 0.
std::vector<double> numbers(const QJsonValue &v)
{
    std::vector<double> out;
    const QJsonArray a = v.isObject() ? v.toObject().value("values").toArray() : v.toArray();
    out.reserve(static_cast<size_t>(a.size()));
    for (const QJsonValue &x : a)
        out.push_back(x.toDouble());
    return out;
}

#ifndef QUORVANE_SYSTEM_TALIB
// A settings record whose options TA-Lib accepted although it cannot compute them; this library
// refuses them instead.
bool isUnreliable(const QString &setting) { return setting.startsWith("unreliable"); }
#endif

// Writes straight into the list it was given, which must outlive it; checkRun passes the problems
// list of the outcome it returns.
class Problems {
public:
    explicit Problems(QStringList &list) : list_(list) {}
    void add(const QString &text)
    {
        // Texts one to five are stored. The sixth finds count_ at 5, raises it to 6 and so matches
        // the else branch, which adds "..." once; later ones only count.
        if (count_++ < kMaxProblemsPerRun)
            list_ << text;
        else if (count_ == kMaxProblemsPerRun + 1)
            list_ << QStringLiteral("...");
    }

private:
    QStringList &list_;
    int count_ = 0;
};

// One TA_CallFunc over copies of bars [first, first + count): exactly sized buffers, so a
// sanitizer catches any read outside them.
struct CallResult {
    TA_RetCode rc = TA_SUCCESS;
    int begIdx = 0, nbElement = 0;
    // Both lists have one entry per output, but only the one matching the output's type is filled;
    // the other stays empty at that index.
    std::vector<std::vector<double>> real;
    std::vector<std::vector<int>> integer;
    // When this is not empty the library function was never called and rc still holds its initial
    // TA_SUCCESS, so test this before trusting rc.
    QString setupError;
};

// Holds the recorded input series by name and calls one function on parts of them. The calls are
// const and each allocates its own parameter holder, so no option or buffer carries over from one
// call to the next.
class Replayer {
public:
    Replayer(const QJsonObject &root, const TA_FuncInfo *info) : info_(info)
    {
        const QJsonObject data = root.value("inputData").toObject();
        for (auto it = data.begin(); it != data.end(); ++it)
            series_[it.key()] = numbers(it.value());
    }

    // startIdx and endIdx count from the start of the copied part, not of the whole series, and so
    // does the begIdx that comes back. With first 40, index 19 means bar 59 of the recording.
    CallResult call(const QJsonObject &options, int first, int count, int startIdx, int endIdx) const
    {
        CallResult r;
        TA_ParamHolder *holder = nullptr;
        if (TA_ParamHolderAlloc(info_->handle, &holder) != TA_SUCCESS) {
            r.setupError = "TA_ParamHolderAlloc failed";
            return r;
        }
        std::vector<std::vector<double>> buffers; // kept until the call returns
        buffers.reserve(16);
        // Copies the wanted bars and returns a pointer to the copy, or null when the series is
        // unknown or too short.
        auto slice = [&](const QString &name) -> const double * {
            auto it = series_.find(name);
            if (it == series_.end())
                return nullptr;
            const std::vector<double> &all = it->second;
            // With 300 recorded values, first 250 and count 50 just fit; count 51 does not.
            if (first < 0 || first + count > static_cast<int>(all.size()))
                return nullptr;
            buffers.emplace_back(all.begin() + first, all.begin() + first + count);
            return buffers.back().data();
        };
        // From here on an error skips the remaining steps instead of returning, so the holder is
        // freed at one place below.
        r.setupError = setOptions(holder, options);
        for (unsigned i = 0; r.setupError.isEmpty() && i < info_->nbInput; ++i) {
            const TA_InputParameterInfo *in = nullptr;
            TA_GetInputParameterInfo(info_->handle, i, &in);
            // Starts as a failure so that an input type without a branch below is reported as not
            // set.
            TA_RetCode rc = TA_BAD_PARAM;
            if (in->type == TA_Input_Real) {
                // The library's parameter name is the key into the recording, so the input data
                // must use the same names.
                rc = TA_SetInputParamRealPtr(holder, i, slice(QString::fromLatin1(in->paramName)));
            } else if (in->type == TA_Input_Price) {
                // Copies only the price parts that the function's flags ask for and passes null
                // for the others.
                auto part = [&](int flag, const char *name) { return (in->flags & flag) ? slice(name) : nullptr; };
                rc = TA_SetInputParamPricePtr(holder, i, part(TA_IN_PRICE_OPEN, "open"), part(TA_IN_PRICE_HIGH, "high"),
                                              part(TA_IN_PRICE_LOW, "low"), part(TA_IN_PRICE_CLOSE, "close"),
                                              part(TA_IN_PRICE_VOLUME, "volume"), nullptr);
            }
            if (rc != TA_SUCCESS)
                r.setupError = QString("input %1 (%2) not set: %3").arg(i).arg(in->paramName, retCodeName(rc));
        }
        // The range includes both ends: 10 to 19 gives room for 10 values. An end before the start
        // gives 0 instead of a negative size.
        const size_t outCount = static_cast<size_t>(std::max(0, endIdx - startIdx + 1));
        r.real.resize(info_->nbOutput);
        r.integer.resize(info_->nbOutput);
        for (unsigned i = 0; r.setupError.isEmpty() && i < info_->nbOutput; ++i) {
            const TA_OutputParameterInfo *out = nullptr;
            TA_GetOutputParameterInfo(info_->handle, i, &out);
            TA_RetCode rc;
            if (out->type == TA_Output_Integer) {
                // At least one element is allocated, because data() of an empty vector may be null
                // and the setter needs a real address even when no value is expected.
                r.integer[i].assign(std::max<size_t>(outCount, 1), 0);
                rc = TA_SetOutputParamIntegerPtr(holder, i, r.integer[i].data());
            } else {
                r.real[i].assign(std::max<size_t>(outCount, 1), 0.0);
                // The library keeps this address until the call, so the vector must not be resized
                // between here and TA_CallFunc.
                rc = TA_SetOutputParamRealPtr(holder, i, r.real[i].data());
            }
            if (rc != TA_SUCCESS)
                r.setupError = QString("output %1 not set: %2").arg(i).arg(retCodeName(rc));
        }
        if (r.setupError.isEmpty())
            r.rc = TA_CallFunc(holder, startIdx, endIdx, &r.begIdx, &r.nbElement);
        // Frees the holder only; the output buffers belong to the result and leave with it.
        TA_ParamHolderFree(holder);
        return r;
    }

    // Returns an error text, empty on success. The value and rc are written only when the options
    // could be set, so the caller has to initialise both.
    QString lookback(const QJsonObject &options, int *value, TA_RetCode *rc) const
    {
        TA_ParamHolder *holder = nullptr;
        if (TA_ParamHolderAlloc(info_->handle, &holder) != TA_SUCCESS)
            return "TA_ParamHolderAlloc failed";
        QString error = setOptions(holder, options);
        if (error.isEmpty())
            *rc = TA_GetLookback(holder, value);
        TA_ParamHolderFree(holder);
        return error;
    }

private:
    // Matches options by name, so their order in the recording does not matter. Options the
    // recording leaves out stay as TA_ParamHolderAlloc set them up.
    QString setOptions(TA_ParamHolder *holder, const QJsonObject &options) const
    {
        for (auto it = options.begin(); it != options.end(); ++it) {
            bool found = false;
            for (unsigned i = 0; i < info_->nbOptInput && !found; ++i) {
                const TA_OptInputParameterInfo *opt = nullptr;
                TA_GetOptInputParameterInfo(info_->handle, i, &opt);
                if (it.key() != QLatin1String(opt->paramName))
                    continue;
                found = true;
                // List options go through the setter of their value type, just as ranges do; only
                // real against integer matters here.
                const bool isReal = opt->type == TA_OptInput_RealRange || opt->type == TA_OptInput_RealList;
                const TA_RetCode rc = isReal ? TA_SetOptInputParamReal(holder, i, it.value().toDouble())
                                             : TA_SetOptInputParamInteger(holder, i, it.value().toInt());
                if (rc != TA_SUCCESS)
                    return QString("option %1 not set: %2").arg(it.key(), retCodeName(rc));
            }
            // A name the function does not have is an error, since the run would otherwise be
            // computed with other settings than the recorded ones.
            if (!found)
                return QString("no option named %1").arg(it.key());
        }
        return {};
    }

    const TA_FuncInfo *info_;
    std::map<QString, std::vector<double>> series_;
};

// Checks from the outside in: setup, return code, output range, then values. A difference in one
// of the first three ends the comparison, because values from a failed or shifted call would only
// add noise.
void compareCall(const CallResult &got, const QJsonObject &want, const TA_FuncInfo *info, const QString &what,
                 Problems &problems)
{
    if (!got.setupError.isEmpty()) {
        problems.add(QString("%1: %2").arg(what, got.setupError));
        return;
    }
    const QString wantRc = want.value("retCode").toString();
    if (retCodeName(got.rc) != wantRc) {
        problems.add(QString("%1: return code %2, expected %3").arg(what, retCodeName(got.rc), wantRc));
        return;
    }
    const int wantBeg = want.value("outBegIdx").toInt(), wantNb = want.value("outNBElement").toInt();
    // Both numbers must agree before values are compared, since element k of each side stands for
    // the same bar only when the ranges match.
    if (got.begIdx != wantBeg || got.nbElement != wantNb) {
        problems.add(QString("%1: outBegIdx %2 outNBElement %3, expected %4 and %5")
                         .arg(what)
                         .arg(got.begIdx)
                         .arg(got.nbElement)
                         .arg(wantBeg)
                         .arg(wantNb));
        return;
    }
    const QJsonObject outputs = want.value("outputs").toObject();
    for (unsigned i = 0; i < info->nbOutput; ++i) {
        const TA_OutputParameterInfo *out = nullptr;
        TA_GetOutputParameterInfo(info->handle, i, &out);
        const QString name = QString::fromLatin1(out->paramName);
        if (!outputs.contains(name)) {
            problems.add(QString("%1: no recorded output %2").arg(what, name));
            continue;
        }
        const QJsonArray values = outputs.value(name).toArray();
        // Checked before the loop, so that values[k] exists for each k; a missing JSON element
        // would read as 0 and look like a wrong result.
        if (values.size() != got.nbElement) {
            problems.add(QString("%1 %2: %3 values recorded for %4 elements").arg(what, name).arg(values.size()).arg(got.nbElement));
            continue;
        }
        for (int k = 0; k < got.nbElement; ++k) {
            const size_t at = static_cast<size_t>(k);
            if (out->type == TA_Output_Integer) {
                // Integers must match exactly, while reals go through closeEnough.
                if (got.integer[i][at] != values[k].toInt())
                    problems.add(QString("%1 %2[%3] (bar %4): %5, expected %6")
                                     .arg(what, name)
                                     .arg(k)
                                     .arg(got.begIdx + k)
                                     .arg(got.integer[i][at])
                                     .arg(values[k].toInt()));
            } else if (!closeEnough(got.real[i][at], values[k].toDouble())) {
                // The bar is the range start plus the position: begIdx 13 and k 2 give bar 15.
                // Reals are printed with 17 significant digits, enough to show any two different
                // doubles as different texts.
                problems.add(QString("%1 %2[%3] (bar %4): %5, expected %6")
                                 .arg(what, name)
                                 .arg(k)
                                 .arg(got.begIdx + k)
                                 .arg(got.real[i][at], 0, 'g', 17)
                                 .arg(values[k].toDouble(), 0, 'g', 17));
            }
        }
    }
}

// Checks the lookback first, then the call over the full data, then each window. A wrong lookback
// is noted and the calls are still compared, but options that cannot be set end the run.
RunOutcome checkRun(const Replayer &replayer, const TA_FuncInfo *info, const QJsonObject &run)
{
    RunOutcome outcome;
    outcome.setting = run.value("setting").toString();
    outcome.unstablePeriod = run.value("unstablePeriod").toInt();
    Problems problems(outcome.problems);
    const QJsonObject options = run.value("options").toObject();

    int lookback = 0;
    TA_RetCode lookbackRc = TA_SUCCESS;
    if (QString error = replayer.lookback(options, &lookback, &lookbackRc); !error.isEmpty()) {
        problems.add("lookback: " + error);
        return outcome;
    }
    const QJsonObject full = run.value("full").toObject();
#ifndef QUORVANE_SYSTEM_TALIB
    if (isUnreliable(outcome.setting)) {
        // Refused here: no lookback, and the call fails without touching the data.
        if (lookback != -1)
            problems.add(QString("lookback %1, expected -1 (refused)").arg(lookback));
        // Takes bars 0 to 299, so the recorded series need at least 300 values; otherwise the
        // setup fails and rc stays TA_SUCCESS, which is reported as a problem.
        const CallResult got = replayer.call(options, 0, 300, full.value("startIdx").toInt(), full.value("endIdx").toInt());
        if (got.rc != TA_BAD_PARAM)
            problems.add(QString("full: return code %1, expected TA_BAD_PARAM (refused)").arg(retCodeName(got.rc)));
        return outcome;
    }
#endif
    if (retCodeName(lookbackRc) != run.value("lookbackRetCode").toString() || lookback != run.value("lookback").toInt())
        problems.add(QString("lookback %1 (%2), expected %3 (%4)")
                         .arg(lookback)
                         .arg(retCodeName(lookbackRc))
                         .arg(run.value("lookback").toInt())
                         .arg(run.value("lookbackRetCode").toString()));

    // A run without recorded outputs for the full data is judged by its lookback and windows
    // alone.
    if (!full.isEmpty() && full.contains("outputs")) {
        const int startIdx = full.value("startIdx").toInt(), endIdx = full.value("endIdx").toInt();
        // The copy ends exactly at endIdx, so an endIdx of 299 gives 300 bars and a function that
        // looks ahead reads outside its buffer.
        compareCall(replayer.call(options, 0, endIdx + 1, startIdx, endIdx), full, info, "full", problems);
    }
    for (const QJsonValue &w : run.value("window").toArray()) {
        const QJsonObject win = w.toObject();
        const QString what = QString("window day %1").arg(win.value("day").toInt());
        // The window's indexes are relative to its firstBar, and the bar numbers in its problem
        // texts are too.
        compareCall(replayer.call(options, win.value("firstBar").toInt(), win.value("nbBars").toInt(),
                                  win.value("startIdx").toInt(), win.value("endIdx").toInt()),
                    win, info, what, problems);
    }
    return outcome;
}

// Gives null for a name the library does not know. The && matters: the second call needs the
// handle that the first one fills in. The returned record belongs to the library and is not freed
// here.
const TA_FuncInfo *lookUp(const QString &name)
{
    const TA_FuncHandle *handle = nullptr;
    const TA_FuncInfo *info = nullptr;
    const QByteArray latin = name.toLatin1();
    if (TA_GetFuncHandle(latin.constData(), &handle) != TA_SUCCESS || TA_GetFuncInfo(handle, &info) != TA_SUCCESS)
        return nullptr;
    return info;
}

// These words must equal the "type" texts in the recordings. A type outside the switch gives "?",
// which shows up as a difference.
QString typeName(TA_InputParameterType t)
{
    switch (t) {
    case TA_Input_Price: return "price";
    case TA_Input_Real: return "real";
    case TA_Input_Integer: return "integer";
    }
    return "?";
}

QString typeName(TA_OptInputParameterType t)
{
    switch (t) {
    case TA_OptInput_RealRange: return "real_range";
    case TA_OptInput_RealList: return "real_list";
    case TA_OptInput_IntegerRange: return "integer_range";
    case TA_OptInput_IntegerList: return "integer_list";
    }
    return "?";
}

// Joins the bits of the named flags, so order and repeats make no difference. A name missing from
// the map sets a bit that none of the maps uses; the comparison with the library's flags then
// fails instead of passing over the name.
int flagsOf(const QJsonArray &names, const std::map<QString, int> &bits)
{
    int flags = 0;
    for (const QJsonValue &n : names) {
        auto it = bits.find(n.toString());
        flags |= it == bits.end() ? 0x40000000 : it->second;
    }
    return flags;
}

} // namespace

int FileOutcome::passedRuns() const
{
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const RunOutcome &r) { return r.passed(); }));
}

// Derived from passedRuns, so passed and failed always add up to the number of runs.
int FileOutcome::failedRuns() const { return static_cast<int>(runs.size()) - passedRuns(); }

// The tolerance is relative for large values and absolute below 1: around 2000 a difference of
// 0.000002 is allowed, around 0.001 still 0.000000001. A NaN on either side never matches, not
// even another NaN, because the comparison is then false.
bool closeEnough(double got, double want)
{
    return std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
}

// Gives nothing and fills error when the file cannot be opened, is not a JSON object or has
// neither shape; on success error is left untouched.
std::optional<VectorFile> VectorFile::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QString("cannot open: %1").arg(f.errorString());
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    if (doc.isNull() || !doc.isObject()) {
        *error = QString("not a JSON object: %1").arg(parse.errorString());
        return std::nullopt;
    }
    VectorFile v;
    v.path_ = path;
    v.root_ = doc.object();
    // Accepted before the next test, since an index has no runs and would fail it.
    if (v.isIndex())
        return v;
    if (v.function().isEmpty() || !v.root_.value("runs").isArray()) {
        *error = "not a vector file (no function or runs)";
        return std::nullopt;
    }
    return v;
}

// An index lists functions and has no runs; a file that has both counts as a recording.
bool VectorFile::isIndex() const { return root_.value("functions").isArray() && !root_.contains("runs"); }

// Empty when any part of the path is missing, because absent JSON values read as empty objects and
// strings. load uses this to refuse a file without a function name.
QString VectorFile::function() const { return root_.value("function").toObject().value("name").toString(); }

// The set sorts and removes repeats: runs with 30, 0 and 30 give 0 and 30. A run without the field
// counts as 0.
QList<int> VectorFile::unstablePeriods() const
{
    std::set<int> seen;
    for (const QJsonValue &r : root_.value("runs").toArray())
        seen.insert(r.toObject().value("unstablePeriod").toInt());
    return QList<int>(seen.begin(), seen.end());
}

// Compares what the library says about the function with the recorded description. An empty list
// means that no difference was found.
QStringList checkFunctionInfo(const VectorFile &file)
{
    QStringList problems;
    const TA_FuncInfo *info = lookUp(file.function());
    if (!info)
        return {QString("function %1 not offered").arg(file.function())};
    const QJsonObject root = file.root();
    const QJsonObject f = root.value("function").toObject();
    // Notes a failed comparison and goes on, so that one pass reports several differences.
    auto expect = [&](bool ok, const QString &text) {
        if (!ok)
            problems << text;
    };
    expect(f.value("group").toString() == QLatin1String(info->group), "group differs");
    expect(f.value("hint").toString() == QLatin1String(info->hint), "hint differs");
    expect(f.value("camelCaseName").toString() == QLatin1String(info->camelCaseName), "camelCaseName differs");
    const std::map<QString, int> funcFlags = {{"overlap", TA_FUNC_FLG_OVERLAP},
                                              {"volume", TA_FUNC_FLG_VOLUME},
                                              {"unstable_period", TA_FUNC_FLG_UNST_PER},
                                              {"candlestick", TA_FUNC_FLG_CANDLESTICK}};
    // The whole flag word is compared, so a flag the library has but the recording lacks counts as
    // a difference too.
    expect(flagsOf(f.value("flags").toArray(), funcFlags) == info->flags, "function flags differ");
    expect(static_cast<unsigned>(f.value("nbInput").toInt()) == info->nbInput &&
               static_cast<unsigned>(f.value("nbOptInput").toInt()) == info->nbOptInput &&
               static_cast<unsigned>(f.value("nbOutput").toInt()) == info->nbOutput,
           "parameter counts differ");
    // The loops below pair parameters by position, which means little once the counts differ. Any
    // other difference found so far also ends the check here.
    if (!problems.isEmpty())
        return problems;

    const std::map<QString, int> priceFlags = {{"open", TA_IN_PRICE_OPEN},     {"high", TA_IN_PRICE_HIGH},
                                               {"low", TA_IN_PRICE_LOW},       {"close", TA_IN_PRICE_CLOSE},
                                               {"volume", TA_IN_PRICE_VOLUME}, {"openInterest", TA_IN_PRICE_OPENINTEREST}};
    const QJsonArray inputs = root.value("inputs").toArray();
    for (unsigned i = 0; i < info->nbInput; ++i) {
        // If the recorded list is too short, Qt gives an undefined value and so an empty object,
        // whose empty name then fails the comparison.
        const QJsonObject want = inputs[static_cast<int>(i)].toObject();
        const TA_InputParameterInfo *in = nullptr;
        TA_GetInputParameterInfo(info->handle, i, &in);
        expect(want.value("name").toString() == QLatin1String(in->paramName) && want.value("type").toString() == typeName(in->type) &&
                   flagsOf(want.value("priceFlags").toArray(), priceFlags) == in->flags,
               QString("input %1 differs").arg(i));
    }
    const QJsonArray options = root.value("optInputs").toArray();
    for (unsigned i = 0; i < info->nbOptInput; ++i) {
        const QJsonObject want = options[static_cast<int>(i)].toObject();
        const TA_OptInputParameterInfo *o = nullptr;
        TA_GetOptInputParameterInfo(info->handle, i, &o);
        // The default is compared as a double for integer options as well, because the library
        // stores it that way for all option types.
        bool same = want.value("name").toString() == QLatin1String(o->paramName) &&
                    want.value("displayName").toString() == QLatin1String(o->displayName) &&
                    want.value("type").toString() == typeName(o->type) && want.value("default").toDouble() == o->defaultValue;
        // dataSet is an untyped pointer and the option's type alone tells what it points to, so
        // each cast must stay inside its matching branch.
        if (o->type == TA_OptInput_IntegerRange) {
            const auto *r = static_cast<const TA_IntegerRange *>(o->dataSet);
            same = same && want.value("min").toInt() == r->min && want.value("max").toInt() == r->max;
        } else if (o->type == TA_OptInput_RealRange) {
            const auto *r = static_cast<const TA_RealRange *>(o->dataSet);
            same = same && want.value("min").toDouble() == r->min && want.value("max").toDouble() == r->max;
        } else if (o->type == TA_OptInput_IntegerList) {
            const auto *l = static_cast<const TA_IntegerList *>(o->dataSet);
            const QJsonArray items = want.value("items").toArray();
            // The lengths are compared first; the loop then runs only while all is equal and stops
            // at the first differing item.
            same = same && static_cast<unsigned>(items.size()) == l->nbElement;
            for (unsigned k = 0; same && k < l->nbElement; ++k) {
                const QJsonArray item = items[static_cast<int>(k)].toArray();
                // Each recorded item is a pair of value and label, such as [0, "name"], and both
                // have to match.
                same = item[0].toInt() == l->data[k].value && item[1].toString() == QLatin1String(l->data[k].string);
            }
        }
        expect(same, QString("option %1 differs").arg(i));
    }
    const std::map<QString, int> outFlags = {{"line", TA_OUT_LINE},           {"dot_line", TA_OUT_DOT_LINE},
                                             {"dash_line", TA_OUT_DASH_LINE}, {"dot", TA_OUT_DOT},
                                             {"histo", TA_OUT_HISTO},         {"upper_limit", TA_OUT_UPPER_LIMIT},
                                             {"lower_limit", TA_OUT_LOWER_LIMIT}};
    const QJsonArray outputs = root.value("outputs").toArray();
    for (unsigned i = 0; i < info->nbOutput; ++i) {
        const QJsonObject want = outputs[static_cast<int>(i)].toObject();
        const TA_OutputParameterInfo *o = nullptr;
        TA_GetOutputParameterInfo(info->handle, i, &o);
        const QString type = o->type == TA_Output_Integer ? "integer" : "real";
        expect(want.value("name").toString() == QLatin1String(o->paramName) && want.value("type").toString() == type &&
                   flagsOf(want.value("flags").toArray(), outFlags) == o->flags,
               QString("output %1 differs").arg(i));
    }
    return problems;
}

// Only picks the runs recorded with this unstable period; it does not set the period. The caller
// must have set the library to the same value, or functions that depend on it will give other
// results.
QList<RunOutcome> checkRuns(const VectorFile &file, int unstablePeriod)
{
    QList<RunOutcome> outcomes;
    const TA_FuncInfo *info = lookUp(file.function());
    for (const QJsonValue &r : file.root().value("runs").toArray()) {
        const QJsonObject run = r.toObject();
        if (run.value("unstablePeriod").toInt() != unstablePeriod)
            continue;
        // Each run gets a failed outcome of its own, so the totals still count the runs of a
        // function the library does not have.
        if (!info) {
            RunOutcome missing;
            missing.setting = run.value("setting").toString();
            missing.unstablePeriod = unstablePeriod;
            missing.problems << QString("function %1 not offered").arg(file.function());
            outcomes << missing;
            continue;
        }
        // The Replayer is built anew for each run and reads the input series from the JSON again,
        // so runs share no buffers.
        outcomes << checkRun(Replayer(file.root(), info), info, run);
    }
    return outcomes;
}

// Never throws for a bad file: load errors become a problem of the file. Differences in the
// description do not stop the runs, so both kinds appear in one outcome.
FileOutcome checkFile(const QString &path)
{
    FileOutcome outcome;
    outcome.path = path;
    QString error;
    const std::optional<VectorFile> file = VectorFile::load(path, &error);
    if (!file) {
        outcome.problems << error;
        return outcome;
    }
    if (file->isIndex()) {
        outcome.isIndex = true;
        // An index is checked by looking up its names only; the recordings of those functions are
        // separate files, each needing its own call.
        for (const QJsonValue &name : file->root().value("functions").toArray())
            if (!lookUp(name.toString()))
                outcome.problems << QString("function %1 not offered").arg(name.toString());
        return outcome;
    }
    outcome.function = file->function();
    outcome.problems = checkFunctionInfo(*file);
    // Each period is set once and all its runs follow: with periods 0 and 30 the library is
    // switched twice, however many runs there are.
    for (int unstable : file->unstablePeriods()) {
        if (TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, static_cast<unsigned>(unstable)) != TA_SUCCESS) {
            outcome.problems << QString("TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, %1) failed").arg(unstable);
            // The runs of this period are left out altogether, so they count neither as passed nor
            // as failed; only the file's problem list tells of them.
            continue;
        }
        outcome.runs << checkRuns(*file, unstable);
    }
    // The setting outlives this function, so it is put back to 0 for whatever uses the library
    // next.
    TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 0);
    return outcome;
}

} // namespace quorvane::qvta
