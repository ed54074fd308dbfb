// One row per indicator class: keywords, the TA function and output, slots with their bounds,
// relationships, value type, constancy, categories and names.

#include "../ExpressionTestSupport.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindRegistry.h"
#include "expressions/Literal.h"
#include "expressions/Range.h"
#include "expressions/indicators/TALibFunction.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

// A slot: "name|int or float|const or var|an accepted argument[|lowest|highest]".
const char* const Subject = "Subject expression|float|var|Close(0)";
// No bounds follow the accepted argument, so slotOf() leaves both ends empty and the test expects
// a slot without a range.
const char* const Day = "Day index|int|const|0";
// Both ends belong to the range, so the shortest period accepted is 2 and the longest is 100000.
const char* const Period2 = "Range of days|int|const|10|2|100000";
// APO and ADOsc use the fast and slow specs as a pair and tie the two slots with a relationship.
// Their accepted values go into one call, so they have to suit each other: 5 with 20.
const char* const Fast = "Fast Period Range of days|int|const|5|2|100000";
const char* const Slow = "Slow Period Range of days|int|const|20|2|100000";
// The bounds go through toFloat(), so they are compared as the floats nearest to 0.02 and 0.98,
// not as the decimals.
const char* const FastLimit = "Fast limit|float|const|0.5|0.02|0.98";
const char* const SlowLimit = "Slow limit|float|const|0.05|0.02|0.98";

// These are built at start-up, before a test can call rows(), which copies them into its table.
// Category lists are compared in order, so a row must list them as its class does:
// HilbertTrendline has Adv before Ind, while the other rows with both have Ind first.
const QString MA = QStringLiteral("Moving Average"), Ind = QStringLiteral("Indicator"), Adv = QStringLiteral("Advanced"),
              Cyc = QStringLiteral("Cycle Indicator"), Stat = QStringLiteral("Statistical"),
              Vol = QStringLiteral("Volatility Indicator"), Mom = QStringLiteral("Momentum Indicator"),
              VolI = QStringLiteral("Volume Indicator"), PT = QStringLiteral("Price Transform");

// The expected declaration of one class. The rows set the members by position, so a new member
// belongs at the end with a default, or the rows must change with it. Slot specs stay text here
// and are parsed by slotOf() when the row is tested.
struct ClassRow {
    // The name looked up in ExpressionKindRegistry, and the trace printed when a check on the row
    // fails.
    const char* className;
    // Compared in order with the class's own list. The first keyword also builds the node that the
    // later checks examine.
    QStringList keywords;
    const char* function;
    // Which of the function's outputs the class returns. Two classes can share a function and
    // differ here: MAMA has 0 for MAMA and 1 for FAMA, and AROON has 0 for down and 1 for up.
    int output;
    QStringList categories;
    // The display name, which also appears as the expression's type in the message for an argument
    // out of range.
    const char* name;
    const char* shortDescription;
    // One spec per argument, in the order of the call. The day index has to come last, which the
    // test checks.
    std::vector<const char*> slots;
    // Zero-based indexes of slots that the class ties together: {2, 1} in APO names the slow and
    // the fast period. A row that leaves this out expects the class to have no relationships.
    std::vector<std::vector<int32_t>> relationships = {};
    // True for TrendMode and OBV. It comes after relationships, so those two rows write {} to
    // reach it.
    bool integerValued = false;
};

// Built on the first call and kept for the rest of the run, so both tests read the same rows by
// reference. The number of rows is repeated as 53 in EveryClassAsDeclared and has to change with
// the table.
const std::vector<ClassRow>& rows()
{
    static const std::vector<ClassRow> all{
        {"ExponentialMovingAverage", {"ExpMovingAverage", "EMA"}, "EMA", 0, {MA, Ind, Adv}, "Exponential Moving Average (EMA)",
         "Determines the Exponential Moving Average of an expression.", {Subject, Period2, Day}},
        {"KaufmanAdaptiveMovingAverage", {"KaufmanMovingAverage", "KAMA"}, "KAMA", 0, {MA, Ind, Adv},
         "Kaufman Adaptive Moving Average (KAMA)", "Determines the Kaufman Adaptive Moving Average of an expression.",
         {Subject, Period2, Day}},
        {"DoubleExpMovingAverage", {"DExpMovingAverage", "DEMA"}, "DEMA", 0, {MA, Ind, Adv}, "Double Exponential Moving Average",
         "Calculates the Double Exponential Moving Average of an expression.", {Subject, Period2, Day}},
        {"WeightedMovingAverage", {"WeightedMovingAverage", "WMA"}, "WMA", 0, {MA, Ind, Adv}, "Weighted Moving Average",
         "Determines the Weighted Moving Average of an expression.", {Subject, Period2, Day}},
        {"TripleExpMovingAverage", {"TripleExpMovingAverage", "TEMA"}, "TEMA", 0, {MA, Ind, Adv}, "Triple Exponential Moving Average",
         "Determines the Triple Exponential Moving Average of an expression.", {Subject, Period2, Day}},
        {"TriangularMovingAverage", {"TriMovingAverage", "TRIMA"}, "TRIMA", 0, {MA, Ind, Adv}, "Triangular Moving Average",
         "Determines the Triangular Moving Average of an expression.", {Subject, Period2, Day}},
        {"MAMAMovingAverage", {"MAMA"}, "MAMA", 0, {MA, Ind, Adv}, "MESA Adaptive Moving Average, MAMA",
         "Determines the MAMA value of the MESA Adaptive Moving Average of an expression.", {Subject, FastLimit, SlowLimit, Day}},
        {"FAMAMovingAverage", {"FAMA"}, "MAMA", 1, {MA, Ind, Adv}, "MESA Adaptive Moving Average, FAMA",
         "Determines the FAMA value of the MESA Adaptive Moving Average of an expression.", {Subject, FastLimit, SlowLimit, Day}},
        {"T3MovingAverage", {"T3MovingAverage", "T3"}, "T3", 0, {MA, Ind, Adv}, "Triple Exponential Moving Average - T3",
         "Determines the T3 Triple Exponential Moving Average of an expression.",
         {Subject, "Volume Factor|float|const|0.7|0|1", Period2, Day}},
        {"HilbertDominantCyclePeriod", {"DominantCyclePeriod", "DCPeriod"}, "HT_DCPERIOD", 0, {Cyc, Ind, Adv},
         "Hilbert Transform - Dominant Cycle Period",
         "Calculates the period of the dominant cycle of the Hilbert Transform of an expression.", {Subject, Day}},
        {"HilbertDominantCyclePhase", {"DominantCyclePhase", "DCPhase"}, "HT_DCPHASE", 0, {Cyc, Ind, Adv},
         "Hilbert Transform - Dominant Cycle Phase",
         "Calculates the phase of the dominant cycle of the Hilbert Transform of an expression.", {Subject, Day}},
        {"HilbertPhasorInPhase", {"PhasorInPhase"}, "HT_PHASOR", 0, {Cyc, Ind, Adv}, "Hilbert Transform - Phasor In-Phase Component",
         "Calculates the in-phase component of the Hilbert Transform phasor.", {Subject, Day}},
        {"HilbertPhasorQuadrature", {"PhasorQuadrature"}, "HT_PHASOR", 1, {Cyc, Ind, Adv},
         "Hilbert Transform - Phasor Quadrature Component", "Calculates the quadrature component of the Hilbert Transform phasor.",
         {Subject, Day}},
        {"HilbertTransformSine", {"SineWave"}, "HT_SINE", 0, {Cyc, Ind, Adv}, "Hilbert Transform - Sine Wave",
         "Calculates the sine wave of the Hilbert Transform.", {Subject, Day}},
        {"HilbertTransformLeadSine", {"LeadSineWave"}, "HT_SINE", 1, {Cyc, Ind, Adv}, "Hilbert Transform - Leading Sine Wave",
         "Calculates the sine wave of the Hilbert Transform.", {Subject, Day}},
        {"HilbertTransformTrendMode", {"TrendMode"}, "HT_TRENDMODE", 0, {Cyc, Ind, Adv}, "Hilbert Transform - Trend versus Cycle Mode",
         "Calculates the trend versus cycle mode of the Hilbert Transform.", {Subject, Day}, {}, true},
        {"HilbertTrendline", {"HilbertTrendline"}, "HT_TRENDLINE", 0, {Adv, Ind}, "Hilbert Trendline",
         "Calculates the Hilbert trendline of an expression.", {Subject, Day}},
        {"LinearRegression", {"LinearRegression", "LinReg"}, "LINEARREG", 0, {Stat, Ind}, "Linear Regression",
         "Calculates the value of the linear regression of an expression on the evaluation day.", {Subject, Period2, Day}},
        {"LinearRegressionSlope", {"LinearRegressionSlope", "LinRegSlope"}, "LINEARREG_SLOPE", 0, {Stat, Ind},
         "Linear Regression Slope", "Calculates the value of the slope of the linear regression.", {Subject, Period2, Day}},
        {"LinearRegressionAngle", {"LinearRegressionAngle", "LinRegAngle"}, "LINEARREG_ANGLE", 0, {Stat, Ind},
         "Linear Regression Angle", "Calculates the angle (degrees) made by the linear regression line.", {Subject, Period2, Day}},
        {"LinearRegressionIntercept", {"LinearRegressionIntercept", "LinRegIntercept"}, "LINEARREG_INTERCEPT", 0, {Stat, Ind},
         "Linear Regression Intercept",
         "Calculates the intercept of linear regression line with the vertical axis at the beginning of the time period.",
         {Subject, Period2, Day}},
        {"TimeSeriesForecast", {"TimeSeriesForecast", "TSF"}, "TSF", 0, {Stat, Ind}, "Time Series Forecast",
         "Uses a linear regression to predict the value of an expression in the next time period.", {Subject, Period2, Day}},
        {"Variance", {"Variance"}, "VAR", 0, {Stat, Vol, Ind}, "Variance", "Calculates the variance of an expression.",
         {Subject, Period2, Day}},
        {"StandardDeviation", {"StandardDeviation", "StdDev"}, "STDDEV", 0, {Stat, Vol, Ind}, "Standard Deviation",
         "Calculates the standard deviation of an expression.", {Subject, Period2, Day}},
        {"BollingerBand", {"BollingerBand", "BBand"}, "BBANDS", 0, {Vol, Ind}, "Bollinger Band",
         "Calculates the upper or lower Bollinger Band of an expression.",
         {Subject, "Standard deviation|float|var|2|-max|max", Period2, Day}},
        {"PearsonCorrelationCoefficient", {"PearsonCorrelation", "PCorrel"}, "CORREL", 0, {Stat, Adv},
         "Pearson's Correlation Coefficient", "Calculates Pearson's Correlation Coefficient.",
         {"First subject expression|float|var|Close(0)", "Second subject expression|float|var|Open(0)",
          "Time Period|int|const|10|1|100000", Day}},
        {"RelativeStrengthIndex", {"RelativeStrengthIndex", "RSI"}, "RSI", 0, {Mom, Ind}, "Relative Strength Index (RSI)",
         "Determines the Relative Strength Index (RSI) of an expression.", {Subject, Period2, Day}},
        {"AbsolutePriceOscillator", {"AbsPriceOscillator", "APO"}, "APO", 0, {Mom, Ind}, "Absolute Price Oscillator",
         "Calculates the Absolute Price Oscillator.", {Subject, Fast, Slow, Day}, {{2, 1}}},
        {"TRIXOscillator", {"TRIX"}, "TRIX", 0, {Mom, Ind, Adv}, "TRIX Function", "Calculates the TRIX momentum oscillator.",
         {Subject, Period2, Day}},
        {"OnBalanceVolume", {"OnBalanceVolume", "OBV"}, "OBV", 0, {VolI, Ind, Adv}, "On Balance Volume",
         "Calculates the On Balance Volume.", {Subject, Day}, {}, true},
        {"DirectionalMovementIndex", {"DMI", "DX"}, "DX", 0, {Mom, Ind, Adv}, "Directional Movement Index",
         "Calculates the Directional Movement Index.", {Period2, Day}},
        {"AverageDirectionalMovementIndex", {"ADMI", "ADX"}, "ADX", 0, {Mom, Ind, Adv}, "Average Directional Movement Index",
         "Calculates the Average Directional Movement Index.", {Period2, Day}},
        {"AverageDirectionalMovementIndexRating", {"ADMIR", "ADXR"}, "ADXR", 0, {Mom, Ind, Adv},
         "Average Directional Movement Index Rating", "Calculates the Average Directional Movement Index Rating.", {Period2, Day}},
        {"PlusDirectionalIndicator", {"PlusDirectionalIndicator", "PlusDI"}, "PLUS_DI", 0, {Mom, Ind, Adv},
         "Upward Directional Indicator", "Calculates the Upward Directional Indicator (+DI).", {Period2, Day}},
        {"MinusDirectionalIndicator", {"MinusDirectionalIndicator", "MinusDI"}, "MINUS_DI", 0, {Mom, Ind, Adv},
         "Downward Directional Indicator", "Calculates the Downward Directional Indicator (-DI).", {Period2, Day}},
        {"PlusDirectionalMovement", {"PlusDirectionalMovement", "PlusDM"}, "PLUS_DM", 0, {Mom, Ind, Adv},
         "Upward Directional Movement (+DM)", "Calculates the Upward Directional Movement (+DM).", {Period2, Day}},
        {"MinusDirectionalMovement", {"MinusDirectionalMovement", "MinusDM"}, "MINUS_DM", 0, {Mom, Ind, Adv},
         "Downward Directional Movement (-DM)", "Calculates the Downward Directional Movement (-DM).", {Period2, Day}},
        {"AroonUpFunction", {"AroonUp"}, "AROON", 1, {Mom, Ind, Adv}, "Aroon Indicator (Up)", "Calculates the Aroon Indicator (up).",
         {Period2, Day}},
        {"AroonDownFunction", {"AroonDown"}, "AROON", 0, {Mom, Ind, Adv}, "Aroon Indicator (Down)",
         "Calculates the Aroon Indicator (down).", {Period2, Day}},
        {"AroonOscillator", {"AroonOscillator", "AroonOsc"}, "AROONOSC", 0, {Mom, Ind, Adv}, "Aroon Oscillator",
         "Calculates the Aroon Oscillator.", {Period2, Day}},
        {"CommodityChannelIndex", {"CommodityChannelIndex", "CCI"}, "CCI", 0, {Mom, Ind, Adv}, "Commodity Channel Index",
         "Calculates the Commodity Channel Index.", {"Range of days|int|const|10|5|100000", Day}},
        {"MoneyFlowIndex", {"MoneyFlowIndex", "MFI"}, "MFI", 0, {Mom, Ind, Adv}, "Money Flow Index",
         "Calculates the Money Flow Index.", {Period2, Day}},
        {"WilliamsRFunction", {"WilliamsR", "WillR"}, "WILLR", 0, {Mom, Ind, Adv}, "Williams' %R",
         "Calculates the Williams' %R momentum indicator.", {Period2, Day}},
        {"UltimateOscillator", {"UltimateOscillator", "UltOsc"}, "ULTOSC", 0, {Ind, Adv}, "Ultimate Oscillator",
         "Calculates the Ultimate Oscillator.",
         {"First Time Period|int|const|7|1|100000", "Second Time Period|int|const|14|1|100000",
          "Third Time Period|int|const|28|1|100000", "Day Index|int|const|0"},
         {{1, 0}, {2, 1}}},
        {"ParabolicSAR", {"ParabolicSAR", "SAR"}, "SAR", 0, {Ind, Adv}, "Parabolic SAR",
         "Calculates the Parabolic SAR (Stop-And-Reversal).",
         {"Acceleration Step|float|const|0.02|1e-10|max", "Maximum Acceleration Step|float|const|0.2|1e-10|max", Day}},
        {"AverageTrueRange", {"AverageTrueRange", "ATR"}, "ATR", 0, {Vol, Ind, Adv}, "Average True Range",
         "Calculates the Average True Range indicator.", {"Range of days|int|const|10|1|100000", Day}},
        {"TrueRange", {"TrueRange", "TR"}, "TRANGE", 0, {Vol, Ind, Adv}, "True Range", "Calculates the True Range indicator.", {Day}},
        {"ChaikinAD", {"ChaikinAD"}, "AD", 0, {VolI, Ind, Adv}, "Chaikin A/D Line",
         "Calculates the Chaikin Accumulation/Distribution (A/D) Line.", {Day}},
        {"ChaikinADOscillator", {"ADOscillator", "ADOsc"}, "ADOSC", 0, {VolI, Ind, Adv}, "Chaikin A/D Oscillator",
         "Calculates the Chaikin Accumulation/Distribution (A/D) Oscillator.", {Fast, Slow, Day}, {{1, 0}}},
        {"AveragePriceFunction", {"AveragePrice", "AvgPrice"}, "AVGPRICE", 0, {PT}, "Average Price",
         "Calculates the Average Price.", {Day}},
        {"MedianPriceFunction", {"MedianPrice", "MedPrice"}, "MEDPRICE", 0, {PT}, "Median Price", "Calculates the Median Price.", {Day}},
        {"TypicalPriceFunction", {"TypicalPrice", "TypPrice"}, "TYPPRICE", 0, {PT}, "Typical Price",
         "Calculates the Typical Price.", {Day}},
        {"WeightedClosePrice", {"WeightedClosePrice", "WCPrice"}, "WCLPRICE", 0, {PT}, "Weighted Close Price",
         "Calculates the Weighted Close Price.", {Day}},
    };
    return all;
}

// A slot spec after parsing. It holds what the class should declare together with an argument the
// slot accepts, from which the test writes its calls.
struct Slot {
    QString name;
    int32_t type;
    bool constant;
    // Kept as text because it is either a number or an expression such as Close(0).
    QString accepted;
    // Set together or left empty together; the test looks at lowest alone before it reads both.
    std::optional<Number> lowest, highest;
};

// Turns a number's text into a Number of the slot's type, for bounds and accepted arguments alike.
// The type decides the kind, so 2 becomes a float in the Bollinger deviation slot and an integer
// in a period slot.
Number boundNumber(int32_t type, const QString& text)
{
    // Integer slots return before max is looked at, so their bounds must be written as digits;
    // toInt() would give 0 for a word.
    if (type == IntegerType) return Number::numberWithInt(text.toInt());
    // The largest float within the library's real options, 3e37.
    const float largest = double(3e37f) > 3e37 ? std::nextafter(3e37f, 0.0f) : 3e37f;
    // 3e37 has no exact float. If the nearest one is larger than the decimal, the step towards 0
    // above brings it back inside. The lower end is the same value negated.
    if (text == QStringLiteral("max")) return Number::numberWithFloat(largest);
    if (text == QStringLiteral("-max")) return Number::numberWithFloat(-largest);
    return Number::numberWithFloat(text.toFloat());
}

// Splits a spec at its bars: Volume Factor|float|const|0.7|0|1 gives a constant float slot that
// accepts 0.7 and ranges from 0 to 1. Four fields are required, and a fifth needs a sixth, since
// the two bounds are read together.
Slot slotOf(const char* spec)
{
    const QStringList parts = QString::fromLatin1(spec).split('|');
    // A type word other than int counts as float, and a word other than const as variable, so a
    // new spec must spell these two exactly.
    Slot slot{parts[0], parts[1] == QStringLiteral("int") ? IntegerType : FloatType, parts[2] == QStringLiteral("const"),
              parts[3], std::nullopt, std::nullopt};
    if (parts.size() > 4) {
        slot.lowest = boundNumber(slot.type, parts[4]);
        slot.highest = boundNumber(slot.type, parts[5]);
    }
    return slot;
}

// Keeps the number's kind, so an integer slot gets an integer literal and a float slot a float
// one. Building the literal from the value avoids a trip through decimal text, which could move a
// bound.
ExpressionPtr literalOf(const Number& n)
{
    if (n.kind() == Number::Kind::Integer) return Literal::literalWithInt(n.intValue());
    return Literal::literalWithFloat(n.floatValue());
}

// The number one step past a bound, outward.
Number pastBound(const Number& bound, bool below)
{
    // Integers step by 1: from 2 down to 1, or from 100000 up to 100001.
    if (bound.kind() == Number::Kind::Integer) return Number::numberWithInt(bound.intValue() + (below ? -1 : 1));
    // Floats step to the next representable value, so a range that is off by a single float is
    // noticed. Below 0 that is the negative float nearest to 0.
    return Number::numberWithFloat(std::nextafter(bound.floatValue(), below ? -INFINITY : INFINITY));
}

// The first value row of a node built with the kind from the arguments, or an empty row.
FailureRow valueRow(const ExpressionKind& kind, const SubExpressions& arguments, EvaluationDictionary& dictionary)
{
    // Built straight from the kind, so the arguments arrive exactly as given instead of being
    // written out and parsed.
    ExpressionPtr node = kind.branchExpressionWithSubExpressions(arguments);
    Table failures = Table::failureTable();
    // An empty row has an empty reason, which differs from the range message that the caller
    // compares with.
    if (node->validateExpressionTreeValuesForDictionary(dictionary, failures)) return {};
    // A failed validation must have added a row, as front() needs one.
    return failureRows(failures).front();
}

}  // namespace

// Checks each row against the class it names, in stages: registration, description, slots,
// relationships, parsing by keyword, constancy and the ends of the ranges. An ASSERT guards what
// later lines index or dereference, and its failure ends the whole test, later rows included; a
// failed EXPECT lets the row go on.
TEST(IndicatorClasses, EveryClassAsDeclared)
{
    ASSERT_EQ(rows().size(), 53u);
    const marketdata::PriceDataSet set = makePriceDataSet(400);
    // The factory's list and the registry are asked separately, so a class that is in one and not
    // in the other is reported.
    QSet<QString> listed;
    for (const ExpressionKind* k : ExpressionFactory::builtinExpressionClasses()) listed.insert(k->className());

    for (const ClassRow& row : rows()) {
        SCOPED_TRACE(row.className);
        const ExpressionKind* kind = ExpressionKindRegistry::shared().kindNamed(QString::fromLatin1(row.className));
        ASSERT_TRUE(kind);
        EXPECT_TRUE(listed.contains(kind->className()));
        EXPECT_TRUE(kind->isKindOfKind(TALibFunction::staticKind()));
        const DescriptionRecord record = kind->userDescriptionDictionary();
        EXPECT_EQ(record.keywords, row.keywords);
        EXPECT_EQ(record.categories, row.categories);
        EXPECT_EQ(record.name, QString::fromUtf8(row.name));
        EXPECT_EQ(record.shortDescription, QString::fromUtf8(row.shortDescription));
        EXPECT_FALSE(record.longDescription.isEmpty());
        // The long text is not in the table, so the test asks just that it is there and is not
        // this phrase.
        EXPECT_NE(record.longDescription, QStringLiteral("No description"));

        // Slots.
        const ParameterDescriptions& descriptions = kind->parameterDescriptions();
        // Must hold before the loop, which indexes the descriptions by the row's number of slots.
        ASSERT_EQ(descriptions.size(), row.slots.size());
        std::vector<Slot> slots;
        QStringList acceptedArguments;
        for (size_t i = 0; i < row.slots.size(); ++i) {
            const Slot slot = slotOf(row.slots[i]);
            slots.push_back(slot);
            // Joined with commas further down to make a call's arguments; for EMA they read
            // Close(0), 10, 0.
            acceptedArguments.append(slot.accepted);
            const ParameterDescription& d = descriptions[i];
            EXPECT_EQ(d.name(), slot.name) << i;
            EXPECT_EQ(d.numericType(), slot.type) << i;
            EXPECT_EQ(d.isConstant(), slot.constant) << i;
            EXPECT_FALSE(d.userDescription().isEmpty()) << i;
            // Null for a slot without a constraint and for one whose constraint is not a Range, so
            // the next check demands a Range exactly where the spec has bounds.
            const auto* range = dynamic_cast<const Range*>(d.numericConstraint().get());
            EXPECT_EQ(range != nullptr, slot.lowest.has_value()) << i;
            // A mismatch above does not stop the test, so both sides are checked again before they
            // are read.
            if (range && slot.lowest) {
                EXPECT_EQ(range->lowerBound(), *slot.lowest) << i;
                EXPECT_EQ(range->upperBound(), *slot.highest) << i;
            }
        }
        // The UltOsc row spells it Day Index, hence the comparison without regard to case.
        EXPECT_EQ(slots.back().name.compare(QStringLiteral("Day index"), Qt::CaseInsensitive), 0);

        // Relationships.
        const ParameterRelationships& relationships = kind->parameterRelationships();
        ASSERT_EQ(relationships.size(), row.relationships.size());
        for (size_t i = 0; i < relationships.size(); ++i)
            EXPECT_EQ(relationships[i].parameterIndexes(), row.relationships[i]);

        // Every keyword, in any case, makes the class; the node names its function and output.
        const QString arguments = acceptedArguments.join(QStringLiteral(", "));
        for (const QString& keyword : row.keywords) {
            // A keyword has to be found however it is typed: DCPeriod, dcperiod and DCPERIOD name
            // one class.
            for (const QString& written : {keyword, keyword.toLower(), keyword.toUpper()}) {
                ExpressionPtr node = parseChecked(QStringLiteral("%1(%2)").arg(written, arguments));
                ASSERT_TRUE(node) << written.toStdString();
                // Compares addresses: the node must refer to the very object the registry
                // returned, not to an equal copy.
                EXPECT_EQ(&node->kind(), kind);
            }
        }
        ExpressionPtr node = parseChecked(QStringLiteral("%1(%2)").arg(row.keywords.first(), arguments));
        ASSERT_TRUE(node);
        const auto* indicator = dynamic_cast<const TALibFunction*>(node.get());
        ASSERT_TRUE(indicator);
        EXPECT_STREQ(indicator->TALibFunctionName(), row.function);
        EXPECT_EQ(indicator->outputIndex(), row.output);
        // The classes with an integer value must offer a float value too, so this does not depend
        // on the row.
        EXPECT_TRUE(node->hasFloatValue());
        EXPECT_EQ(node->hasIntegerValue(), row.integerValued);
        EXPECT_FALSE(node->hasBooleanValue());

        // Constant arguments make the node constant unless its function reads the prices.
        QStringList constants;
        // The 5 takes the place of variable arguments such as Close(0). EMA then gets 5, 10, 0 and
        // must be constant, as nothing in it changes with the day.
        for (const Slot& slot : slots) constants.append(slot.constant ? slot.accepted : QStringLiteral("5"));
        // A subject is a variable float in the first slot. SAR starts with a constant float and
        // ATR with an integer, so neither counts as having one.
        const bool hasSubject = slots.front().type == FloatType && !slots.front().constant;
        // OBV takes a subject but reads the volume as well, so OBV(5, 0) still varies. The
        // std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        const bool readsPrices = !hasSubject || row.function == std::string("OBV");
        EXPECT_EQ(parseChecked(QStringLiteral("%1(%2)").arg(row.keywords.first(), constants.join(", ")))->isConstant(),
                  !readsPrices);
        // With the accepted arguments the subject is Close(0) or the function reads the prices
        // itself, so the node varies either way.
        EXPECT_FALSE(node->isConstant());

        // Each bound belongs to its slot's range and one step past it does not.
        EvaluationDictionary day(&set, 300);
        for (size_t i = 0; i < slots.size(); ++i) {
            // Slots without bounds, such as a subject or the day index, have no end to test.
            if (!slots[i].lowest) continue;
            SubExpressions args;
            // Made afresh for each slot, so a bad value put in the previous slot cannot cause this
            // one's failure. An accepted text that starts with a letter is an expression to parse;
            // otherwise it is a number of the slot's type.
            for (const Slot& s : slots) args.push_back(s.accepted.front().isLetter() ? parse(s.accepted) : literalOf(boundNumber(s.type, s.accepted)));
            // The message counts from 1: in EMA the period is slots[1] and is reported as
            // subexpression number 2. The whole text is compared, so the wording here must change
            // with the validator's.
            const QString slotRow = QStringLiteral("Subexpression number %1 in an expression of type '%2' is invalid. "
                                                   "The subexpression's value is not valid.")
                                        .arg(i + 1)
                                        .arg(record.name);
            for (const bool below : {true, false}) {
                const Number bound = below ? *slots[i].lowest : *slots[i].highest;
                args[i] = literalOf(bound);
                // A bound need not make a valid node: a period of 100000 is far longer than the
                // 400 bars, and a fast period of 100000 stands beside a slow one of 20. The node
                // may thus fail for another reason, so this asks just that the first row is not
                // the range message for this slot.
                EXPECT_NE(valueRow(*kind, args, day).reason, slotRow) << i << (below ? " lowest" : " highest");
                args[i] = literalOf(pastBound(bound, below));
                // valueRow() returns the first row, so a value out of range has to be reported
                // ahead of other complaints about the same node.
                EXPECT_EQ(valueRow(*kind, args, day).reason, slotRow) << i << (below ? " below" : " above");
            }
        }
    }
}

// Gathers the table's keywords in lower case while looking for clashes, then checks that the
// factory knows each of them.
TEST(IndicatorClasses, NoKeywordIsTakenTwice)
{
    QSet<QString> keywords;
    for (const ClassRow& row : rows()) {
        // A row's keywords are looked up before they are added, so a clash is reported between
        // rows and not within one.
        for (const QString& k : row.keywords) EXPECT_FALSE(keywords.contains(k.toLower())) << k.toStdString();
        for (const QString& k : row.keywords) keywords.insert(k.toLower());
    }
    // The lookup uses the lower-case form, so the factory's keys must be in lower case whatever
    // spelling the class declares.
    for (const QString& k : keywords)
        EXPECT_TRUE(ExpressionFactory::sharedExpressionFactory()._classForKeywordDictionary().contains(k)) << k.toStdString();
}
