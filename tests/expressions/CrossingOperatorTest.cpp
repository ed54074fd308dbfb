// Crossing and range-logical operators through the parser: which days they evaluate, the touch
// rules, one-day runs and the days they need; and one table over the description records and
// slots of every range, crossing and range-logical kind.

#include "ExpressionTestSupport.h"
#include "RangeTestSupport.h"
#include "expressions/AccumulatingRangeOperator.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindRegistry.h"
#include "expressions/Range.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// The values of both subjects on one day: {1, 2} puts the first subject below the second.
struct Day {
    float a, b;
};

// The first subject is the close, the second the open; the run ends on the last day.
bool crossing(const char* kind, const std::vector<Day>& days, int32_t numberOfDays = -1)
{
    std::vector<Bar> bars;
    for (const Day& d : days) bars.push_back({d.a, d.b});
    const marketdata::PriceDataSet set = barSet(bars);
    // A negative number of days stands for the whole run. Three days give "Cross(Close(0),
    // Open(0), 3, 0)", while an explicit 1 leaves the earlier days in the set but outside the run.
    const QString text = QStringLiteral("%1(Close(0), Open(0), %2, 0)")
                             .arg(QString::fromLatin1(kind), QString::number(numberOfDays < 0 ? days.size() : numberOfDays));
    return evaluateText(text, set, int32_t(days.size()) - 1).boolValue();
}

}  // namespace

TEST(CrossingOperators, CrossComparesEveryLaterDayWithTheFirst)
{
    struct Case { std::vector<Day> days; bool expected; };
    // The cases all fit one yes-or-no question, whether the first subject is strictly greater than
    // the second, with a crossing wherever a later day's answer differs from the first day's. Less
    // and equal both answer no, so {2, 3} to {2, 2} is no crossing, while {3, 2} to {2, 2} goes
    // from yes to no and is one.
    const Case cases[] = {
        {{{1, 2}, {3, 2}, {1, 2}}, true},
        {{{1, 2}, {1, 2}, {1, 2}}, false},
        // From equal to greater is a crossing; from greater to equal is one too, from less to
        // equal is not.
        {{{2, 2}, {3, 2}, {3, 2}}, true},
        {{{3, 2}, {2, 2}}, true},
        {{{2, 3}, {2, 2}}, false},
        {{{2, 2}, {2, 2}}, false},
        // Crossing back within the run still counts.
        {{{3, 2}, {1, 2}, {3, 2}}, true},
        // Strict comparison, no tolerance: 1e-11 above 0 is above.
        {{{0, 0}, {1e-11f, 0}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(crossing("Cross", c.days), c.expected) << c.days.size() << " days";
    // Where GT with its tolerance sees no difference.
    const marketdata::PriceDataSet set = closeSet({0, 1e-11f});
    EXPECT_FALSE(evaluateText("GT(Close(0), 0)", set, 1).boolValue());
    // Day 0 has 0 > 0, which is no, and day 1 has 1e-11 > 0, which is yes, so the answers differ.
    EXPECT_TRUE(evaluateText("Cross(Close(0), 0, 2, 0)", set, 1).boolValue());
}

TEST(CrossingOperators, CrossAboveAndBelowDecideByTheFirstAndLastDay)
{
    struct Case { const char* kind; std::vector<Day> days; bool expected; };
    // CrossAbove needs the first subject strictly below the second on the first day and strictly
    // above it on the last; CrossBelow is the mirror image. Equality at either end gives false, as
    // {2, 2} shows in both positions. The days between do not count: two days of {0, 9} between
    // {1, 2} and {2.5, 2} still make a crossing above.
    const Case cases[] = {
        {"CrossAbove", {{1, 2}, {9, 9}, {3, 2}}, true},
        {"CrossAbove", {{2, 2}, {9, 9}, {3, 2}}, false},
        {"CrossAbove", {{1, 2}, {3, 2}, {1, 2}}, false},
        {"CrossAbove", {{1, 2}, {3, 2}}, true},
        {"CrossAbove", {{1, 2}, {2, 2}}, false},
        {"CA", {{1, 2}, {0, 9}, {0, 9}, {2.5f, 2}}, true},
        {"CrossBelow", {{3, 2}, {1, 2}}, true},
        {"CrossBelow", {{3, 2}, {2, 2}}, false},
        {"CrossBelow", {{2, 2}, {1, 2}}, false},
        {"CB", {{3, 2}, {9, 0}, {1, 2}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(crossing(c.kind, c.days), c.expected) << c.kind << " " << c.days.size();
}

TEST(CrossingOperators, OneDayRunsAreFalseAndRangeLogicalOnesGiveTheDay)
{
    for (const char* kind : {"Cross", "CrossAbove", "CrossBelow"}) {
        // With one day the first and the last day are the same, so there is no change to find. The
        // last entry has two days but a run of one, so only {1, 2} belongs to the run and {5, 5}
        // must not be used as a starting point.
        for (const std::vector<Day>& days : {std::vector<Day>{{1, 2}}, {{2, 1}}, {{2, 2}}, {{5, 5}, {1, 2}}})
            EXPECT_FALSE(crossing(kind, days, 1)) << kind;
    }
    const marketdata::PriceDataSet set = closeSet({20, 5});
    // A run of one day reduces to the subject's own value, for "or" and "and" alike: on day 1 the
    // close 5 is not above 10, on day 0 the close 20 is.
    for (const char* kind : {"RangeOr", "RangeAnd"}) {
        const QString text = QStringLiteral("%1(GT(Close(0), 10), 1, 0)").arg(QString::fromLatin1(kind));
        EXPECT_FALSE(evaluateText(text, set, 1).boolValue()) << kind;
        EXPECT_TRUE(evaluateText(text, set, 0).boolValue()) << kind;
    }
}

TEST(CrossingOperators, RangeOrAndAnd)
{
    struct Case { const char* text; std::vector<float> closes; bool expected; };
    // All cases are evaluated on the last close. A run of 2 over {11, 5, 5} sees only the two
    // fives, so the 11 does not help RangeOr. In the RA case the last argument -1 ends the run a
    // day earlier, so it covers 11 and 12 and leaves out the final 1. A close of exactly 10 is not
    // greater than 10.
    const Case cases[] = {
        {"RangeOr(GT(Close(0), 10), 3, 0)", {11, 5, 5}, true},
        {"RangeOr(GT(Close(0), 10), 3, 0)", {5, 5, 11}, true},
        {"RangeOr(GT(Close(0), 10), 3, 0)", {5, 10, 5}, false},
        {"RangeOr(GT(Close(0), 10), 2, 0)", {11, 5, 5}, false},
        {"RangeAnd(GT(Close(0), 10), 3, 0)", {11, 12, 13}, true},
        {"RangeAnd(GT(Close(0), 10), 3, 0)", {11, 5, 13}, false},
        {"RA(GT(Close(0), 10), 2, -1)", {11, 12, 1}, true},
        {"RO(Not(GT(Close(0), 10)), 3, 0)", {11, 12, 13}, false},
    };
    for (const Case& c : cases) {
        const marketdata::PriceDataSet set = closeSet(c.closes);
        EXPECT_EQ(evaluateText(QString::fromLatin1(c.text), set, int32_t(c.closes.size()) - 1).boolValue(), c.expected) << c.text;
    }
}

TEST(CrossingOperators, EveryDayOfTheRunIsEvaluated)
{
    // The subjects divide by zero on the middle day only, after the first day has settled the
    // result of the range-logical kinds: the loop goes on all the same.
    const marketdata::PriceDataSet set = closeSet({6, 5, 4});
    // Close minus 5 is 1, 0 and -1 over the three days, so the quotient is 1, then an error, then
    // -1. On the first day GT(1, 0) is true, which settles "or", and LT(1, 0) is false, which
    // settles "and". A loop that stopped there, or one that read only the first and last day for
    // CrossAbove and CrossBelow, would raise nothing.
    for (const char* text : {"CrossAbove(Divide(1, Sub(Close(0), 5)), 0, 3, 0)", "CrossBelow(0, Divide(1, Sub(Close(0), 5)), 3, 0)",
                             "Cross(Close(0), Divide(1, Sub(Close(0), 5)), 3, 0)", "RangeOr(GT(Divide(1, Sub(Close(0), 5)), 0), 3, 0)",
                             "RangeAnd(LT(Divide(1, Sub(Close(0), 5)), 0), 3, 0)"}) {
        ExpressionPtr e = parseChecked(QString::fromLatin1(text));
        EvaluationDictionary day(&set, 2);
        expectRaises([&] { e->booleanValueForDictionary(day); }, expr::ExceptionName::DivideByZeroError);
    }
    // Both subjects are evaluated each day, the first before the second: the first one's failure
    // comes out.
    const marketdata::PriceDataSet zeros = closeSet({0, 0});
    // The first subject divides by zero on both days, and Close(5) asks for a day past the end of
    // the two-day set. Swapping the order of evaluation would let the second subject be reached
    // first.
    ExpressionPtr e = parseChecked("Cross(Divide(1, Close(0)), Close(5), 2, 0)");
    EvaluationDictionary day(&zeros, 1);
    expectRaises([&] { e->booleanValueForDictionary(day); }, expr::ExceptionName::DivideByZeroError);
}

TEST(CrossingOperators, RequiredDaysTypesAndSlotChecks)
{
    struct Case { const char* text; int32_t first, last; };
    // The run covers last day - days + 1 up to the last day, and the subjects' own needs are added
    // to both ends. In the first case the run is -5 to -1 and the 20-day average reaches 19 days
    // further back, to -24. In the second the run starts at -1, the 30-day average adds -29 and
    // Close(-1) adds -1, giving -31. RangeAnd(true, 4, 2) shows that the run itself counts even
    // when the subject reads no prices.
    const Case cases[] = {
        {"Cross(Close(0), SMA(Close(0), 20, 0), 5, -1)", -24, -1},
        {"CrossAbove(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)", -31, -1},
        {"CrossBelow(Close(2), Open(-3), 1, 0)", -3, 2},
        {"RangeOr(GT(Close(0), 10), 3, 0)", -2, 0},
        {"RangeAnd(true, 4, 2)", -1, 2},
        {"RangeOr(CrossAbove(Close(0), Open(0), 2, 0), 5, -1)", -6, -1},
    };
    for (const Case& c : cases) {
        ExpressionPtr e = expectRequiredDays(c.text, c.first, c.last);
        ASSERT_TRUE(e) << c.text;
        // The result is boolean only, even where the subjects are numbers.
        EXPECT_TRUE(e->hasBooleanValue()) << c.text;
        EXPECT_FALSE(e->hasFloatValue()) << c.text;
        EXPECT_FALSE(e->hasIntegerValue()) << c.text;
    }
    const marketdata::PriceDataSet set = closeSet({1, 2});
    EvaluationDictionary day(&set, 1);
    // Asking one of these kinds for a number is an error in the calling code, so it raises an
    // exception instead of converting the boolean.
    expectRaises([&] { parseChecked("Cross(Close(0), Open(0), 2, 0)")->floatValueForDictionary(day); }, InternalInconsistency::Name);
    expectRaises([&] { parseChecked("RangeOr(true, 2, 0)")->integerValueForDictionary(day); }, InternalInconsistency::Name);

    struct Refusal { const char* text; QString reason; };
    // Each text has exactly one bad slot, because the loop below expects a single failure row. The
    // reason counts slots from 1 and uses the kind's display name, "Cross Above", not the keyword
    // CrossAbove.
    const Refusal refusals[] = {
        {"Cross(GT(1, 2), Close(0), 2, 0)",
         "Subexpression number 1 in an expression of type 'Cross' is invalid. The subexpression has the wrong numeric type."},
        {"CrossAbove(Close(0), Close(1), Close(0), 0)",
         "Subexpression number 3 in an expression of type 'Cross Above' is invalid. The subexpression is not constant."},
        {"RangeAnd(Close(0), 2, 0)",
         "Subexpression number 1 in an expression of type 'Range And' is invalid. The subexpression has the wrong numeric type."},
        {"RangeOr(true, 2, Volume(0))",
         "Subexpression number 3 in an expression of type 'Range Or' is invalid. The subexpression is not constant."},
    };
    for (const Refusal& r : refusals) {
        ExpressionPtr e = parse(QString::fromLatin1(r.text));
        Table failures = Table::failureTable();
        EXPECT_FALSE(e->validateExpressionTreeTypesWithFailureTable(failures)) << r.text;
        const std::vector<FailureRow> rows = failureRows(failures);
        // Must stop the test on a mismatch, since rows[0] does not exist in an empty list.
        ASSERT_EQ(rows.size(), 1u) << r.text;
        EXPECT_EQ(rows[0].reason, r.reason) << r.text;
    }
}

// One table over the description records and slots of every kind of the range family.
TEST(RangeFamily, DescriptionRecordsAndSlots)
{
    // The values index both slotTables and argumentsFor below, so the three orders must stay the
    // same.
    enum Slots { RangeSlots, CrossingSlots, LogicalSlots };
    struct Case {
        const char* className;
        const char* name;
        QStringList keywords;
        QStringList categories;
        const char* shortDescription;
        Slots slots;
    };
    const QString R = RangeOperatorCategory, I = IndicatorCategory, C = ComparisonCategory;
    // The class name is the key for the registry lookup and can differ from the keywords:
    // PercentageRateOfChange is written PercentRateOfChange or PROC in an expression. The order of
    // keywords and categories matters, since whole lists are compared.
    const Case cases[] = {
        {"MaxRangeOperator", "Range Maximum", {"RangeMax"}, {R}, "Calculates the maximum value of an expression over a range of days.", RangeSlots},
        {"MinRangeOperator", "Range Minimum", {"RangeMin"}, {R}, "Calculates the minimum value of an expression over a range of days.", RangeSlots},
        {"SumOperator", "Sum", {"Sum"}, {R}, "Sums an expression's value over a range of days.", RangeSlots},
        {"SimpleMovingAverage", "Simple Moving Average (SMA)", {"SimpleMovingAverage", "SMA"}, {MovingAverageCategory, I},
         "Determines the Simple Moving Average of an expression.", RangeSlots},
        {"RateOfChange", "Rate of Change (ROC)", {"RateOfChange", "ROC"}, {MomentumCategory, I},
         "Determines the Rate-Of-Change (ROC) of an expression.", RangeSlots},
        {"PercentageRateOfChange", "Percent Rate of Change", {"PercentRateOfChange", "PROC"}, {MomentumCategory, I},
         "Determines the Percent Rate-Of-Change of an expression.", RangeSlots},
        {"Momentum", "Momentum", {"Momentum", "Mom"}, {MomentumCategory, I}, "Determines the Momentum of an expression.", RangeSlots},
        {"CrossOperator", "Cross", {"Cross"}, {C, R}, "Determines if two expressions cross over in a given range of days.", CrossingSlots},
        {"CrossAboveOperator", "Cross Above", {"CrossAbove", "CA"}, {C, R},
         "Determines if one expression crosses above another in a given range of days.", CrossingSlots},
        {"CrossBelowOperator", "Cross Below", {"CrossBelow", "CB"}, {C, R},
         "Determines if one expression crosses below another in a given range of days.", CrossingSlots},
        {"RangeOrOperator", "Range Or", {"RangeOr", "RO"}, {R},
         "Reduces the values of the subject expression over a range of days using the logical 'or' operator.", LogicalSlots},
        {"RangeAndOperator", "Range And", {"RangeAnd", "RA"}, {R},
         "Reduces the values of the subject expression over a range of days using the logical 'and' operator.", LogicalSlots},
    };
    // A lowest value of 0 means that the slot must have no Range constraint; any other value is
    // the lower bound of a range that ends at 100000.
    struct Slot { const char* name; int32_t type; bool constant; int32_t lowest; const char* description; };
    // Used by the plain range kinds only, which need at least 2 days. The crossing and logical
    // tables spell out their own entry because they accept a single day.
    const Slot days = {"Range of days", IntegerType, true, 2, "Range of days used in the evaluation."};
    const Slot lastDay = {"Day index", IntegerType, true, 0, "Day index for which the expression is generated."};
    const std::vector<Slot> slotTables[] = {
        {{"Subject expression", FloatType, false, 0, "Expression that is subject to the operation."}, days, lastDay},
        {{"First subject expression", FloatType, false, 0, "First expression in the comparison."},
         {"Second subject expression", FloatType, false, 0, "Second expression in the comparison."},
         {"Range of days", IntegerType, true, 1, "Range of days used in the evaluation."}, lastDay},
        {{"Subject expression", BooleanType, false, 0, "Expression that is subject to the operation."},
         {"Range of days", IntegerType, true, 1, "Range of days used in the evaluation."}, lastDay},
    };
    const QList<const ExpressionKind*>& builtins = ExpressionFactory::builtinExpressionClasses();
    // The %1 marks the place of the number of days, which comes third for the crossing kinds
    // because they take two subjects.
    const QStringList argumentsFor[] = {{"Close(0)", "%1", "0"}, {"Close(0)", "Open(0)", "%1", "0"}, {"true", "%1", "0"}};
    const marketdata::PriceDataSet set = closeSet({1, 2, 3});

    for (const Case& c : cases) {
        const ExpressionKind* kind = ExpressionKindRegistry::shared().kindNamed(QString::fromLatin1(c.className));
        // Fatal, because the checks that follow use the pointer.
        ASSERT_TRUE(kind) << c.className;
        EXPECT_TRUE(builtins.contains(kind)) << c.className;
        EXPECT_TRUE(kind->isConcrete()) << c.className;
        EXPECT_TRUE(kind->isKindOfKind(AccumulatingRangeOperator::staticKind())) << c.className;
        const DescriptionRecord record = kind->userDescriptionDictionary();
        EXPECT_EQ(record.name, QString::fromLatin1(c.name));
        EXPECT_EQ(record.keywords, c.keywords) << c.className;
        EXPECT_EQ(record.categories, c.categories) << c.className;
        EXPECT_EQ(record.shortDescription, QString::fromLatin1(c.shortDescription));
        EXPECT_FALSE(record.longDescription.isEmpty()) << c.className;

        const std::vector<Slot>& expected = slotTables[c.slots];
        const ParameterDescriptions& slots = kind->parameterDescriptions();
        // The sizes must agree before the loop, which indexes both lists by the same number.
        ASSERT_EQ(slots.size(), expected.size()) << c.className;
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].name(), QString::fromLatin1(expected[i].name)) << c.className;
            EXPECT_EQ(slots[i].numericType(), expected[i].type) << c.className << " " << i;
            EXPECT_EQ(slots[i].isConstant(), expected[i].constant) << c.className << " " << i;
            EXPECT_EQ(slots[i].userDescription(), QString::fromLatin1(expected[i].description)) << c.className;
            // The cast gives null both for a slot without a constraint and for a constraint of
            // another type, so the next check covers presence and type together.
            const auto* range = dynamic_cast<const Range*>(slots[i].numericConstraint().get());
            EXPECT_EQ(range != nullptr, expected[i].lowest != 0) << c.className << " " << i;
            if (range) { EXPECT_EQ(range->constraintDescription(), QStringLiteral("%1 to 100000").arg(expected[i].lowest)); }
        }
        // Every keyword in any case; each bound of the days and one past it.
        for (const QString& keyword : record.keywords) {
            for (const QString& spelling : {keyword, keyword.toUpper(), keyword.toLower()}) {
                // Picks the slot that holds the number of days: index 2 after two subjects, index
                // 1 after one. The lowest value is then 2 for the plain range kinds and 1 for the
                // others.
                const int32_t lowest = expected[c.slots == RangeSlots ? 1 : c.slots == CrossingSlots ? 2 : 1].lowest;
                // For Sum this tries 2 and 100000 as valid, 1 and 100001 as invalid; for Cross the
                // value below the range is 0.
                for (const auto& [numberOfDays, valid] : {std::pair{lowest, true}, std::pair{lowest - 1, false},
                                                          std::pair{100000, true}, std::pair{100001, false}}) {
                    // The inner arg fills in the number before the outer one builds the call:
                    // "Close(0), %1, 0" becomes "Close(0), 2, 0" and then "SUM(Close(0), 2, 0)".
                    const QString text = QStringLiteral("%1(%2)").arg(spelling, argumentsFor[c.slots].join(QStringLiteral(", ")).arg(numberOfDays));
                    ExpressionPtr e = parseChecked(text);
                    // Parsing must succeed for the invalid numbers too; they are refused only by
                    // the value check below.
                    ASSERT_TRUE(e) << text.toStdString();
                    // Compares addresses, so every spelling must lead to the same registered kind
                    // object and not merely to an equal one.
                    EXPECT_EQ(&e->kind(), kind) << text.toStdString();
                    EvaluationDictionary day(&set, 2);
                    Table failures = Table::failureTable();
                    // The set has only three days, yet a run of 100000 must pass: this check
                    // concerns the bounds of the slot, not whether enough prices are there.
                    EXPECT_EQ(e->validateExpressionTreeValuesForDictionary(day, failures), valid) << text.toStdString();
                }
            }
        }
    }
}
