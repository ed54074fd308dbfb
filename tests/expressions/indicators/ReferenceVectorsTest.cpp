// End to end: an indicator text, parsed and validated, evaluated over the bars the reference
// vectors were recorded over, gives the recorded values of the TA function with the unstable
// period the program sets (20 days).

#include "../ExpressionTestSupport.h"
#include "IndicatorTestSupport.h"
#include "expressions/Table.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// One indicator class over one TA function: its text with {option} for the run's option values,
// the output it gives, and the options it fixes (a number, or "@name" for another option's value).
struct IndicatorCase {
    // Names the vector file to read and also selects, through readsWholeHistory, which recorded
    // output is compared.
    const char* function;
    const char* text;
    const char* output;
    // Options that the indicator text can't express. A run is used only when its own values equal
    // these, so BBANDS takes runs whose lower deviation equals the upper one and whose average
    // type is 0.
    std::vector<std::pair<const char*, const char*>> fixed = {};
};

// The three functions fed from the first bar give the full run's value of the day.
bool readsWholeHistory(const QString& function)
{
    // Their value depends on every bar since the start, so a record made over a short window would
    // start from a different state. The remaining functions are compared with the window's record.
    return function == "OBV" || function == "AD" || function == "SAR";
}

// A function with two tested outputs has one row for each of them, as AROON, HT_PHASOR, HT_SINE
// and MAMA do. Every text ends in day index 0, which the lookback check of the test relies on.
const std::vector<IndicatorCase>& cases()
{
    static const std::vector<IndicatorCase> all{
        {"AD", "ChaikinAD(0)", "outReal"},
        {"ADOSC", "ADOsc({optInFastPeriod}, {optInSlowPeriod}, 0)", "outReal"},
        {"ADX", "ADX({optInTimePeriod}, 0)", "outReal"},
        {"ADXR", "admir({optInTimePeriod}, 0)", "outReal"},
        {"APO", "APO(Close(0), {optInFastPeriod}, {optInSlowPeriod}, 0)", "outReal", {{"optInMAType", "0"}}},
        {"AROON", "AroonDown({optInTimePeriod}, 0)", "outAroonDown"},
        {"AROON", "AROONUP({optInTimePeriod}, 0)", "outAroonUp"},
        {"AROONOSC", "AroonOsc({optInTimePeriod}, 0)", "outReal"},
        {"ATR", "ATR({optInTimePeriod}, 0)", "outReal"},
        {"AVGPRICE", "AvgPrice(0)", "outReal"},
        {"BBANDS", "BBand(Close(0), {optInNbDevUp}, {optInTimePeriod}, 0)", "outRealUpperBand",
         {{"optInNbDevDn", "@optInNbDevUp"}, {"optInMAType", "0"}}},
        {"CCI", "CCI({optInTimePeriod}, 0)", "outReal"},
        {"CORREL", "PCorrel(Close(0), Volume(0), {optInTimePeriod}, 0)", "outReal"},
        {"DEMA", "DEMA(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"DX", "DX({optInTimePeriod}, 0)", "outReal"},
        {"EMA", "ExpMovingAverage(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"HT_DCPERIOD", "DCPeriod(Close(0), 0)", "outReal"},
        {"HT_DCPHASE", "DominantCyclePhase(Close(0), 0)", "outReal"},
        {"HT_PHASOR", "PhasorInPhase(Close(0), 0)", "outInPhase"},
        {"HT_PHASOR", "PhasorQuadrature(Close(0), 0)", "outQuadrature"},
        {"HT_SINE", "SineWave(Close(0), 0)", "outSine"},
        {"HT_SINE", "LeadSineWave(Close(0), 0)", "outLeadSine"},
        {"HT_TRENDLINE", "HilbertTrendline(Close(0), 0)", "outReal"},
        {"HT_TRENDMODE", "TrendMode(Close(0), 0)", "outInteger"},
        {"KAMA", "KAMA(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"LINEARREG", "LinReg(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"LINEARREG_ANGLE", "LinRegAngle(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"LINEARREG_INTERCEPT", "LinRegIntercept(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"LINEARREG_SLOPE", "LinRegSlope(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"MAMA", "MAMA(Close(0), {optInFastLimit}, {optInSlowLimit}, 0)", "outMAMA"},
        {"MAMA", "FAMA(Close(0), {optInFastLimit}, {optInSlowLimit}, 0)", "outFAMA"},
        {"MEDPRICE", "MedPrice(0)", "outReal"},
        {"MFI", "MFI({optInTimePeriod}, 0)", "outReal"},
        {"MINUS_DI", "MinusDI({optInTimePeriod}, 0)", "outReal"},
        {"MINUS_DM", "MinusDM({optInTimePeriod}, 0)", "outReal"},
        {"OBV", "OBV(Close(0), 0)", "outReal"},
        {"PLUS_DI", "PlusDI({optInTimePeriod}, 0)", "outReal"},
        {"PLUS_DM", "PlusDM({optInTimePeriod}, 0)", "outReal"},
        {"RSI", "RSI(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"SAR", "SAR({optInAcceleration}, {optInMaximum}, 0)", "outReal"},
        {"STDDEV", "StdDev(Close(0), {optInTimePeriod}, 0)", "outReal", {{"optInNbDev", "1"}}},
        {"T3", "T3(Close(0), {optInVFactor}, {optInTimePeriod}, 0)", "outReal"},
        {"TEMA", "TEMA(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"TRANGE", "TR(0)", "outReal"},
        {"TRIMA", "TRIMA(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"TRIX", "TRIX(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"TSF", "TSF(Close(0), {optInTimePeriod}, 0)", "outReal"},
        {"TYPPRICE", "TypPrice(0)", "outReal"},
        {"ULTOSC", "UltOsc({optInTimePeriod1}, {optInTimePeriod2}, {optInTimePeriod3}, 0)", "outReal"},
        {"VAR", "Variance(Close(0), {optInTimePeriod}, 0)", "outReal", {{"optInNbDev", "1"}}},
        {"WCLPRICE", "WCPrice(0)", "outReal"},
        {"WILLR", "WillR({optInTimePeriod}, 0)", "outReal"},
        {"WMA", "WMA(Close(0), {optInTimePeriod}, 0)", "outReal"},
    };
    return all;
}

// Writes an option as text the expression parser can read. A whole value loses its fraction, so
// 14.0 becomes "14" and can stand where an integer period is wanted, while 0.02 stays "0.02". Nine
// significant digits are enough to bring any float back unchanged.
QString optionText(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'g', 9);
}

// The text for the run's options, or nothing when the run sets an option the class fixes otherwise.
std::optional<QString> textForRun(const IndicatorCase& c, const QJsonObject& options)
{
    QString text = QString::fromLatin1(c.text);
    for (auto it = options.begin(); it != options.end(); ++it) {
        // The braces belong to the search text, so {optInTimePeriod} can't match inside
        // {optInTimePeriod1}.
        const QString placeholder = QStringLiteral("{%1}").arg(it.key());
        if (text.contains(placeholder)) {
            text.replace(placeholder, optionText(it.value().toDouble()));
            continue;
        }
        // Stays false for an option that is neither in the text nor in the fixed list, so a run
        // with an option this row doesn't know is skipped instead of being compared under wrong
        // settings.
        bool matches = false;
        for (const auto& [name, value] : c.fixed) {
            if (it.key() != QLatin1String(name)) continue;
            const QString v = QString::fromLatin1(value);
            // A leading "@" takes the wanted value from another option of the same run. With
            // optInNbDevUp at 2, "@optInNbDevUp" accepts an optInNbDevDn of 2 and turns the run
            // away for 1.
            const double wanted = v.startsWith('@') ? options[v.mid(1)].toDouble() : v.toDouble();
            matches = it.value().toDouble() == wanted;
        }
        if (!matches) return std::nullopt;
    }
    // A brace still in the text means that the run left out an option the text needs.
    EXPECT_FALSE(text.contains('{')) << text.toStdString();
    return text;
}

// Real outputs narrowed to a float: equal to the recorded value narrowed, or one step away where
// the library's double lies within its tolerance of a rounding boundary.
void expectNarrowedValue(float got, double wanted, const std::string& where)
{
    // Narrowing first makes the neighbours below one float step away, not one double step. A NaN
    // result equals none of the three candidates and therefore fails.
    const float w = static_cast<float>(wanted);
    EXPECT_TRUE(got == w || got == std::nextafter(w, INFINITY) || got == std::nextafter(w, -INFINITY))
        << where << ": got " << got << ", recorded " << wanted;
}

}  // namespace

TEST(ReferenceVectors, EveryIndicatorGivesTheRecordedValuesThroughTheParser)
{
    const marketdata::PriceDataSet& bars = vectorBars();
    // The recorded day numbers index into these bars, so a different count would make the
    // comparisons below meaningless.
    ASSERT_EQ(bars.numberOfEntries(), 300u);
    // A set, so that a function with two rows counts once.
    QSet<QString> functionsCovered;
    int compared = 0;
    for (const IndicatorCase& c : cases()) {
        const QString function = QString::fromLatin1(c.function);
        const QJsonObject file = vectorFile(function);
        int runsUsed = 0;
        for (const QJsonValue& runValue : file[QStringLiteral("runs")].toArray()) {
            const QJsonObject run = runValue.toObject();
            const QString setting = run[QStringLiteral("setting")].toString();
            // Only runs recorded with the 20 unstable days that the program start sets can agree
            // with the evaluated indicators. Runs whose setting is marked invalid or unreliable
            // are passed over as well.
            if (run[QStringLiteral("unstablePeriod")].toInt() != 20 || setting.startsWith(QStringLiteral("invalid")) ||
                setting.startsWith(QStringLiteral("unreliable")))
                continue;
            const std::optional<QString> text = textForRun(c, run[QStringLiteral("options")].toObject());
            // The run fixes an option differently from the class, which is no failure. The
            // runsUsed check after the loop makes sure that some run is left for the row.
            if (!text) continue;
            ExpressionPtr indicator = parseChecked(*text);
            ASSERT_TRUE(indicator) << text->toStdString();
            ++runsUsed;
            const QJsonObject full = run[QStringLiteral("full")].toObject();
            for (const QJsonValue& windowValue : run[QStringLiteral("window")].toArray()) {
                const QJsonObject window = windowValue.toObject();
                const int day = window[QStringLiteral("day")].toInt();
                const std::string where = QStringLiteral("%1 %2 day %3").arg(*text, setting).arg(day).toStdString();
                EvaluationDictionary dictionary(&bars, day);
                Table failures = Table::failureTable();
                // Validation comes before evaluation, as the test stands for the whole path from
                // text to value. A refusal ends the test here.
                ASSERT_TRUE(indicator->validateExpressionTreeValuesForDictionary(dictionary, failures)) << where;
                // With day index 0 the window ends on the evaluated day, so the first required day
                // is the negated lookback: a lookback of 29 gives -29.
                EXPECT_EQ(indicator->firstDayOfRequiredDataForDictionary(dictionary), -run[QStringLiteral("lookback")].toInt())
                    << where;
                // The full run's array starts at its first computed day, so the day is shifted by
                // outBegIdx: with outBegIdx 1, day 40 is element 39. A window's output is read at
                // element 0, the value for its day.
                const QJsonValue recorded =
                    readsWholeHistory(function)
                        ? full[QStringLiteral("outputs")][QLatin1String(c.output)][day - full[QStringLiteral("outBegIdx")].toInt()]
                        : window[QStringLiteral("outputs")][QLatin1String(c.output)][0];
                // Integer outputs must match exactly, both as an integer and as a float. OBV is
                // integer-valued as well but reads the whole history, so it takes the float
                // comparison here and has an integer test of its own below.
                if (indicator->hasIntegerValue() && !readsWholeHistory(function)) {
                    EXPECT_EQ(indicator->integerValueForDictionary(dictionary), recorded.toInt()) << where;
                    EXPECT_EQ(indicator->floatValueForDictionary(dictionary), float(recorded.toInt())) << where;
                } else {
                    expectNarrowedValue(indicator->floatValueForDictionary(dictionary), recorded.toDouble(), where);
                }
                // Evaluation may move the dictionary to other days, but it has to put the day
                // index back.
                EXPECT_EQ(dictionary.dayIndex(), day) << where;
                ++compared;
            }
        }
        // Catches a row whose runs were all filtered out, which would otherwise pass without
        // comparing anything.
        EXPECT_GT(runsUsed, 0) << c.text;
        functionsCovered.insert(function);
    }
    // The table has 53 rows, and four functions appear twice, which leaves 49 distinct names.
    EXPECT_EQ(functionsCovered.size(), 49);
    // A lower bound against vector files that have lost runs or windows, since the loops would
    // simply do less work and still pass.
    EXPECT_GT(compared, 350);
}

TEST(ReferenceVectors, OnBalanceVolumeCountsWholeSharesAsAnInteger)
{
    // OBV is integer-valued: the sum of whole volumes, exact while it fits 32 bits.
    const marketdata::PriceDataSet& bars = vectorBars();
    const QJsonObject run = vectorFile(QStringLiteral("OBV"))[QStringLiteral("runs")][0].toObject();
    // OBV has a value from the first bar on, so the array index is the day itself and needs no
    // outBegIdx shift.
    const QJsonArray values = run[QStringLiteral("full")][QStringLiteral("outputs")][QStringLiteral("outReal")].toArray();
    ExpressionPtr obv = parseChecked(QStringLiteral("OBV(Close(0), 0)"));
    // The first two days, two in the middle and the last of the 300 bars.
    for (int day : {0, 1, 37, 150, 299}) {
        EvaluationDictionary dictionary(&bars, day);
        EXPECT_EQ(obv->integerValueForDictionary(dictionary), qint64(values[day].toDouble())) << day;
    }
}
