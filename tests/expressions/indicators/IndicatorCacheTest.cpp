// The indicators' caches change no result: random indicator trees over random bars give the same
// bits and the same failures with the caches as evaluated afresh, in any order of days and after
// the bars change.

#include "../ExpressionTestSupport.h"
#include "IndicatorTestSupport.h"
#include "expressions/ClosePrice.h"
#include "expressions/Literal.h"
#include "expressions/indicators/ExponentialMovingAverage.h"
#include "expressions/indicators/TALibFunction.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// Writes an expression tree as text from nested templates: indicator() picks a form, fill()
// replaces its placeholders, and subject() supplies the {S} arguments, which may go back through
// fill() at a greater depth. Since the result is text, a test can parse it twice into separate
// trees.
class RandomTrees {
public:
    explicit RandomTrees(uint32_t seed) : rng_(seed) {}

    QString indicator()
    {
        // Every class, with arguments inside its slots' ranges.
        static const char* const forms[] = {
            "EMA({S}, {P}, {D})",
            "KAMA({S}, {P}, {D})",
            "DEMA({S}, {P}, {D})",
            "WMA({S}, {P}, {D})",
            "TEMA({S}, {P}, {D})",
            "TRIMA({S}, {P}, {D})",
            "MAMA({S}, {L}, {L}, {D})",
            "FAMA({S}, {L}, {L}, {D})",
            "T3({S}, {U}, {P}, {D})",
            "DCPeriod({S}, {D})",
            "DCPhase({S}, {D})",
            "PhasorInPhase({S}, {D})",
            "PhasorQuadrature({S}, {D})",
            "SineWave({S}, {D})",
            "LeadSineWave({S}, {D})",
            "TrendMode({S}, {D})",
            "HilbertTrendline({S}, {D})",
            "LinReg({S}, {P}, {D})",
            "LinRegSlope({S}, {P}, {D})",
            "LinRegAngle({S}, {P}, {D})",
            "LinRegIntercept({S}, {P}, {D})",
            "TSF({S}, {P}, {D})",
            "Variance({S}, {P}, {D})",
            "StdDev({S}, {P}, {D})",
            "BBand({S}, {S}, {P}, {D})",
            "BBand({S}, {U}, {P}, {D})",
            "PCorrel({S}, {S}, {P}, {D})",
            "RSI({S}, {P}, {D})",
            "APO({S}, 3, 9, {D})",
            "TRIX({S}, {P}, {D})",
            "OBV({S}, {D})",
            "DX({P}, {D})",
            "ADX({P}, {D})",
            "ADXR({P}, {D})",
            "PlusDI({P}, {D})",
            "MinusDI({P}, {D})",
            "PlusDM({P}, {D})",
            "MinusDM({P}, {D})",
            "AroonUp({P}, {D})",
            "AroonDown({P}, {D})",
            "AroonOsc({P}, {D})",
            "CCI({P}, {D})",
            "MFI({P}, {D})",
            "WillR({P}, {D})",
            "UltOsc(3, 5, 8, {D})",
            "SAR({A}, 0.2, {D})",
            "ATR({P}, {D})",
            "TR({D})",
            "ChaikinAD({D})",
            "ADOsc(3, 8, {D})",
            "AvgPrice({D})",
            "MedPrice({D})",
            "TypPrice({D})",
            "WCPrice({D})",
            "MACD({S}, 9, 3, {D})",
            "Stoch({P}, {P}, {D})", "RSI(SMA({S}, {P}, {D}), {P}, {D})", "SMA(OBV({S}, {D}), {P}, {D})",
        };
        // Nesting starts at depth 0. The array's own size bounds the draw, so a new form needs no
        // other change, though it shifts the trees that a seed gives.
        return fill(QString::fromLatin1(forms[pick(std::size(forms))]), 0);
    }

private:
    // n must be at least 1: with 0 the upper end would wrap round to the largest size_t.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    QString subject(int depth)
    {
        // The draw below is pick(5), so the count there must follow this list.
        static const char* const accessors[] = {"Close", "Open", "High", "Low", "Volume"};
        // Depth 3 takes case 0 without a draw, and an accessor has no subject, so the recursion
        // ends there. At lesser depths four of the nine cases give an accessor.
        switch (depth > 2 ? 0 : pick(9)) {
            case 0:
            case 1:
            case 2:
            case 3: return QStringLiteral("%1(%2)").arg(QLatin1String(accessors[pick(5)])).arg(between(-2, 1));
            case 4: return QString::number(between(1, 9));
            case 5: return QStringLiteral("Add(%1, %2)").arg(subject(depth + 1), subject(depth + 1));
            case 6: return QStringLiteral("Div(%1, Sub(Close(0), Open(0)))").arg(subject(depth + 1));
            case 7:
                return fill(QString::fromLatin1(pick(2) ? "EMA({S}, {P}, {D})" : "MACD({S}, 6, 3, {D})"), depth + 1);
            default: return fill(QStringLiteral("OBV({S}, {D})"), depth + 1);
        }
    }

    // Expands a form in one pass. A replacement goes to the output and is not scanned again, so a
    // subject must arrive with its own placeholders filled in.
    QString fill(QString form, int depth)
    {
        QString out;
        for (qsizetype i = 0; i < form.size(); ++i) {
            const QChar c = form[i];
            if (c != u'{') {
                out += c;
                continue;
            }
            // A placeholder is one letter in braces. In EMA({P}) the brace is at 4, so i becomes
            // 6, the letter is read at 5 and the loop goes on at 7. A letter without a case below
            // would vanish from the text.
            i += 2;
            switch (form[i - 1].toLatin1()) {
                case 'S': out += subject(depth); break;
                case 'P': out += QString::number(between(2, 12)); break;
                case 'D': out += QString::number(between(-2, 1)); break;
                // Runs from 0.02 to 0.98, the ends of the MAMA and FAMA limit slots; a draw of 50
                // gives 0.5. Six digits hold these values in full.
                case 'L': out += QString::number(0.02 + 0.96 * between(0, 100) / 100.0, 'g', 6); break;
                case 'U': out += QString::number(between(0, 100) / 100.0, 'g', 6); break;
                case 'A': out += QString::number(between(1, 40) / 100.0, 'g', 6); break;
            }
        }
        return out;
    }

    std::mt19937 rng_;
};

// A value's bits, or a failure's name and reason.
struct Outcome {
    bool failed = false;
    // Compared as bits, a NaN equals the same NaN and 0 differs from -0; comparing floats would do
    // the opposite in both cases.
    uint32_t bits = 0;
    QString name, reason;
    bool operator==(const Outcome&) const = default;
};

// Evaluates the tree once with the caches on or off. The switch is static rather than part of a
// tree, so it is set before the evaluation and put back on afterwards for the code that follows.
Outcome outcome(Expression& e, EvaluationDictionary& dictionary, bool cached)
{
    TALibFunction::setUsesCaches(cached);
    Outcome o;
    try {
        // An integer value is read as one because a float cannot tell some integers apart:
        // 16777217 would round to 16777216.
        if (e.hasIntegerValue())
            o.bits = std::bit_cast<uint32_t>(e.integerValueForDictionary(dictionary));
        else
            o.bits = std::bit_cast<uint32_t>(e.floatValueForDictionary(dictionary));
    } catch (const qv::Exception& x) {
        // The throw came before the assignment, so bits is still 0 and two failures compare by
        // name and reason.
        o.failed = true;
        o.name = x.name();
        o.reason = x.reason();
    }
    TALibFunction::setUsesCaches(true);
    return o;
}

}  // namespace

TEST(IndicatorCache, RandomTreesGiveTheSameBitsAndFailures)
{
    RandomTrees trees(20240611);
    std::mt19937 order(11);
    int values = 0, failures = 0;
    for (int t = 0; t < 80; ++t) {
        marketdata::PriceDataSet set = randomBars(90 + t % 40, 1000 + t);
        const QString text = trees.indicator();
        SCOPED_TRACE(text.toStdString());
        // Separate trees, so neither sees what the other computed.
        ExpressionPtr cachedTree = parseChecked(text);
        ExpressionPtr freshTree = parseChecked(text);
        ASSERT_TRUE(cachedTree && freshTree);
        const int n = int(set.numberOfEntries());
        std::vector<int> days;
        for (int d = 0; d < n; ++d) days.push_back(d);
        // The first n days go up in order; these 30 jump about, can repeat a day and reach up to
        // three days outside the bars at either end.
        for (int i = 0; i < 30; ++i) days.push_back(std::uniform_int_distribution<int>(-3, n + 2)(order));
        for (size_t i = 0; i < days.size(); ++i) {
            // By now the cached tree has been evaluated on each bar of the old data, and the 30
            // random days run on the changed set. With 90 bars, bar 45 gets the new close and bar
            // 30 loses its volume.
            if (i == size_t(n)) {
                // The bars change: the caches must notice.
                set.dataEntryAtIndex(size_t(n / 2)).setClosePrice(set.entries()[size_t(n / 2)].close * 1.5f);
                set.dataEntryAtIndex(size_t(n / 3)).setVolume(0);
            }
            // Each evaluation has its own dictionary, so nothing kept in one can reach the other
            // tree.
            EvaluationDictionary a(&set, days[i]);
            EvaluationDictionary b(&set, days[i]);
            const Outcome withCaches = outcome(*cachedTree, a, true);
            const Outcome afresh = outcome(*freshTree, b, false);
            ASSERT_EQ(withCaches, afresh)
                << "day " << days[i] << ": " << withCaches.reason.toStdString() << " / " << afresh.reason.toStdString();
            ++(withCaches.failed ? failures : values);
        }
    }
    // Both kinds of outcome were compared in numbers.
    EXPECT_GT(values, 2000) << failures;
    EXPECT_GT(failures, 200) << values;
}

TEST(IndicatorCache, AnotherSetOrAChangedSetIsComputedAgain)
{
    ExpressionPtr obv = parseChecked(QStringLiteral("OBV(Close(0), 0)"));
    ExpressionPtr ema = parseChecked(QStringLiteral("EMA(Close(0), 5, 0)"));
    // Both sets have 100 bars and are read on the same day, so a cache that told sets apart by
    // size or day would return the first set's value for the second.
    marketdata::PriceDataSet first = randomBars(100, 1);
    const marketdata::PriceDataSet second = randomBars(100, 2);
    EvaluationDictionary a(&first, 99), b(&second, 99);
    const float obvFirst = obv->floatValueForDictionary(a), emaFirst = ema->floatValueForDictionary(a);
    EXPECT_NE(obv->floatValueForDictionary(b), obvFirst);
    EXPECT_NE(ema->floatValueForDictionary(b), emaFirst);
    EXPECT_EQ(obv->floatValueForDictionary(a), obvFirst);
    first.dataEntryAtIndex(99).setVolume(first.entries()[99].volume + 1000);
    // With a period of 5 the newest value weighs 2 / (5 + 1), so a close higher by 1 lifts the
    // average by about 0.33.
    first.dataEntryAtIndex(99).setClosePrice(first.entries()[99].close + 1.0f);
    EXPECT_NE(obv->floatValueForDictionary(a), obvFirst);
    EXPECT_NE(ema->floatValueForDictionary(a), emaFirst);
}

namespace {

// A subject that is not a built-in kind: its value may depend on more than the day, so the
// indicators never keep it.
class Counter final : public Expression {
public:
    bool hasFloatValue() const override { return true; }
    bool isConstant() const override { return false; }
    float floatValueForDictionary(EvaluationDictionary&) override { return float(++calls); }
    int32_t firstDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return 0; }
    int32_t lastDayOfRequiredDataForDictionary(EvaluationDictionary&) override { return 0; }
    bool validateExpressionTreeTypesWithFailureTable(Table&) const override { return true; }
    int calls = 0;
};

}  // namespace

TEST(IndicatorCache, SubjectsOfOtherKindsAreEvaluatedEveryTime)
{
    const marketdata::PriceDataSet set = randomBars(50, 3);
    auto counter = std::make_shared<Counter>();
    ExponentialMovingAverage ema({counter, Literal::literalWithInt(5), Literal::literalWithInt(0)});
    EvaluationDictionary day(&set, 40);
    ema.floatValueForDictionary(day);
    const int once = counter->calls;
    // The count is exact, so a change in how far back the average reads shows up here. It is less
    // than the 41 bars from 0 to 40.
    EXPECT_EQ(once, 25);
    ema.floatValueForDictionary(day);
    // Same dictionary and same day, yet the subject is asked again: 25 calls become 50.
    EXPECT_EQ(counter->calls, 2 * once);
}
