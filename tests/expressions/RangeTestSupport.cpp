/*
 * Turns short lists of numbers into price sets with one bar per day, evaluates expression text
 * against them, and generates random range expressions and random price series. The generators
 * draw from the caller's std::mt19937 and keep no state of their own, so the order of calls
 * decides what comes out. Several draws sit in the arguments of one call, whose order C++ leaves
 * open, so a seed is sure to repeat a tree only within the same build. evaluationOutcome turns the
 * results of a tree, raised exceptions included, into a string that can be compared.
 */
#include "RangeTestSupport.h"

#include "ExpressionTestSupport.h"
#include "expressions/Expression.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <bit>

namespace qv::test {

marketdata::PriceDataSet barSet(const std::vector<Bar>& bars)
{
    marketdata::PriceDataSet set;
    // The start date is arbitrary. Bars go in on consecutive calendar days from the oldest, so
    // bars[d] becomes day index d.
    const QDate first(2020, 1, 1);
    for (size_t d = 0; d < bars.size(); ++d) {
        const Bar& b = bars[d];
        // The close fills three of the four prices, so only the open can differ from the others.
        set.addDataEntry(marketdata::PriceDataEntry(midnight(first.addDays(qint64(d))), b.open, b.close, b.close,
                                                    b.close, b.volume));
    }
    return set;
}

marketdata::PriceDataSet closeSet(const std::vector<float>& closes)
{
    std::vector<Bar> bars;
    // Open and close are both c, so all four prices of the day are equal. The volume is left at
    // the default that Bar gives it.
    for (float c : closes) bars.push_back({c, c});
    return barSet(bars);
}

// Checks the slot values and then evaluates, both with the same dictionary. What the evaluation
// raises passes through to the caller.
expr::Number evaluateText(const QString& text, const marketdata::PriceDataSet& set, int32_t day)
{
    expr::ExpressionPtr e = parseChecked(text);
    // A text that does not parse gives a default Number, so the caller's comparison goes on
    // without a null dereference.
    if (!e) return {};
    expr::EvaluationDictionary dictionary(&set, day);
    expr::Table failures = expr::Table::failureTable();
    EXPECT_TRUE(e->validateExpressionTreeValuesForDictionary(dictionary, failures))
        << text.toStdString() << ": " << failures.concatenatedFailureReasons().toStdString();
    return e->numberValueForDictionary(dictionary);
}

expr::ExpressionPtr expectRequiredDays(const char* text, int32_t first, int32_t last)
{
    expr::ExpressionPtr e = parseChecked(QString::fromLatin1(text));
    if (!e) return nullptr;
    // Neither a price set nor a day is given: the required days have to follow from the tree
    // alone. Constant bounds may be evaluated on the way, so the check below makes sure that no
    // day index is left behind.
    expr::EvaluationDictionary noDay;
    EXPECT_EQ(e->firstDayOfRequiredDataForDictionary(noDay), first) << text;
    EXPECT_EQ(e->lastDayOfRequiredDataForDictionary(noDay), last) << text;
    EXPECT_FALSE(noDay.hasDayIndex()) << text;
    return e;
}

uint32_t floatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

namespace {

// Both limits are included: pick(rng, 0, 9) has ten outcomes.
int pick(std::mt19937& rng, int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(rng);
}

QString numberOfDays(std::mt19937& rng, int lowest)
{
    switch (pick(rng, 0, 9)) {
    case 0: return QString::number(pick(rng, -1, 1));  // no days or one, refused by the check
    // A computed count: for lowest 2 it is 3.
    case 1: return QStringLiteral("Add(1, %1)").arg(lowest);
    // A sum of n ones is n, so this is a valid count that is itself a range. The inner Sum needs
    // at least two days of its own, hence the maximum even when the caller allows one.
    case 2: return QStringLiteral("Sum(1, %1, 0)").arg(std::max(lowest, 2));
    default: return QString::number(pick(rng, lowest, 6));
    }
}

QString lastDay(std::mt19937& rng)
{
    return QString::number(pick(rng, -3, 1));
}

// Declared ahead because the generators call each other. Each nested call passes depth - 1, which
// ends the recursion.
QString floatText(std::mt19937& rng, int depth);
QString booleanText(std::mt19937& rng, int depth);

QString integerText(std::mt19937& rng, int depth)
{
    // At depth 0 or below only the two leaves, a volume or a small constant, can be drawn.
    switch (depth <= 0 ? pick(rng, 0, 1) : pick(rng, 0, 5)) {
    case 0: return QStringLiteral("Volume(%1)").arg(pick(rng, -2, 1));
    case 1: return QString::number(pick(rng, -3, 3));
    case 2: return QStringLiteral("Sum(%1, %2, %3)").arg(integerText(rng, depth - 1), numberOfDays(rng, 2), lastDay(rng));
    case 3: return QStringLiteral("RangeMax(%1, %2, %3)").arg(integerText(rng, depth - 1), numberOfDays(rng, 2), lastDay(rng));
    case 4: return QStringLiteral("RangeMin(%1, %2, %3)").arg(integerText(rng, depth - 1), numberOfDays(rng, 2), lastDay(rng));
    default: return QStringLiteral("Sub(%1, %2)").arg(integerText(rng, depth - 1), integerText(rng, depth - 1));
    }
}

QString floatText(std::mt19937& rng, int depth)
{
    static const char* const fields[] = {"Close", "Open", "High", "Low", "Volume"};
    static const char* const ranges[] = {"SMA", "Sum", "RangeMax", "RangeMin", "ROC", "PROC", "Mom"};
    static const char* const arithmetic[] = {"Add", "Sub", "Mult", "Divide", "Max", "Min"};
    // Leaves are cases 0 to 2. Above them, four outcomes of ten are ranges, so nested runs are
    // common.
    switch (depth <= 0 ? pick(rng, 0, 2) : pick(rng, 0, 9)) {
    case 0:
    case 1: return QStringLiteral("%1(%2)").arg(QString::fromLatin1(fields[pick(rng, 0, 4)])).arg(pick(rng, -2, 1));
    case 2: return QString::number(pick(rng, -2, 2) * 0.75);
    case 3:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("%1(%2, %3, %4)")
            .arg(QString::fromLatin1(ranges[pick(rng, 0, 6)]), floatText(rng, depth - 1), numberOfDays(rng, 2), lastDay(rng));
    case 7: return integerText(rng, depth - 1);
    case 8: return QStringLiteral("Choose(%1, %2, %3)").arg(booleanText(rng, depth - 1), floatText(rng, depth - 1), floatText(rng, depth - 1));
    default:
        return QStringLiteral("%1(%2, %3)")
            .arg(QString::fromLatin1(arithmetic[pick(rng, 0, 5)]), floatText(rng, depth - 1), floatText(rng, depth - 1));
    }
}

QString booleanText(std::mt19937& rng, int depth)
{
    static const char* const crossings[] = {"Cross", "CrossAbove", "CrossBelow"};
    // The comparison still needs operands at depth 0, which it asks for at depth -1. This is why
    // the generators test for depth <= 0 and not for 0.
    switch (depth <= 0 ? 0 : pick(rng, 0, 5)) {
    case 0: return QStringLiteral("GT(%1, %2)").arg(floatText(rng, depth - 1), floatText(rng, depth - 1));
    case 1:
    case 2:
        // The lowest count is 1 here and for RangeAnd and RangeOr, against 2 for the numeric
        // ranges above.
        return QStringLiteral("%1(%2, %3, %4, %5)")
            .arg(QString::fromLatin1(crossings[pick(rng, 0, 2)]), floatText(rng, depth - 1), floatText(rng, depth - 1),
                 numberOfDays(rng, 1), lastDay(rng));
    case 3:
    case 4:
        return QStringLiteral("%1(%2, %3, %4)")
            .arg(pick(rng, 0, 1) ? QStringLiteral("RangeOr") : QStringLiteral("RangeAnd"), booleanText(rng, depth - 1),
                 numberOfDays(rng, 1), lastDay(rng));
    default: return QStringLiteral("Not(%1)").arg(booleanText(rng, depth - 1));
    }
}

}  // namespace

QString randomRangeTreeText(std::mt19937& rng, bool booleanValued)
{
    const int depth = pick(rng, 1, 4);
    return booleanValued ? booleanText(rng, depth) : floatText(rng, depth);
}

marketdata::PriceDataSet randomSeries(std::mt19937& rng)
{
    std::vector<Bar> bars(size_t(pick(rng, 10, 40)));
    float price = 50.0f;
    // Replaces about one price in five, six outcomes of thirty. Two values of 3.0e38 overflow a
    // float sum, and 1e-11 lies below the tolerance under which a rate of change takes its first
    // value as zero. Only the stored price changes, so the random walk continues from the usual
    // one.
    auto awkward = [&](float usual) {
        switch (pick(rng, 0, 29)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return std::numeric_limits<float>::quiet_NaN();
        case 3: return 3.0e38f;
        case 4: return 1e-11f;
        case 5: return 5.0f;  // Divide(1, Sub(Close(0), 5)) fails here
        default: return usual;
        }
    };
    for (Bar& b : bars) {
        price += std::normal_distribution<float>(0.0f, 2.0f)(rng);
        b.close = awkward(price);
        b.open = awkward(price + 0.5f);
        // One volume in ten is above the 32-bit signed maximum of 2147483647.
        b.volume = pick(rng, 0, 9) == 0 ? 4000000000u : uint32_t(pick(rng, 0, 5000));
    }
    return barSet(bars);
}

QString evaluationOutcome(expr::Expression& e, expr::EvaluationDictionary& dictionary, std::optional<int32_t> day)
{
    QStringList parts;
    auto attempt = [&](const char* type, auto evaluate) {
        // The day is set again before each value type, so one attempt cannot influence the next.
        // Day 0 counts as given; only an empty optional removes the index.
        if (day) dictionary.setDayIndex(*day);
        else dictionary.removeDayIndex();
        QString value;
        try {
            value = evaluate();
        } catch (const Exception& ex) {
            value = QStringLiteral("raised %1: %2").arg(ex.name(), ex.reason());
        }
        // The day index is read after the attempt, whether it returned or raised, so an evaluation
        // that leaves the day moved shows up as a different string.
        parts.append(QStringLiteral("%1 %2, day %3").arg(QString::fromLatin1(type), value,
                                                          dictionary.hasDayIndex() ? QString::number(dictionary.dayIndex()) : QStringLiteral("none")));
    };
    if (e.hasBooleanValue()) attempt("boolean", [&] { return QString::number(e.booleanValueForDictionary(dictionary)); });
    if (e.hasIntegerValue()) attempt("integer", [&] { return QString::number(e.integerValueForDictionary(dictionary)); });
    if (e.hasFloatValue()) {
        // Written as hexadecimal bits, so that 0.0f and -0.0f, or two different NaNs, do not look
        // alike.
        attempt("float", [&] { return QString::number(floatBits(e.floatValueForDictionary(dictionary)), 16); });
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace qv::test
