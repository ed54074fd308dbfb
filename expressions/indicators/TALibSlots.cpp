/*
 * Builds the parameter descriptions that indicators combine into their argument lists.
 * Single-parameter functions fix the type, the range and whether the argument must be constant;
 * the slot functions put them in order with the day index last, where TALibFunction looks for it.
 * The position in the returned list is the slot number that subjectSlots and optionSources refer
 * to.
 */
#include "TALibSlots.h"

#include "expressions/ExpressionConstants.h"
#include "expressions/GreaterOrEqualRelationship.h"
#include "expressions/ParameterRelationship.h"
#include "expressions/Range.h"

#include <quorvane/talib.h>

#include <cmath>

namespace qv::expr {

namespace {
constexpr int32_t HighestPeriod = 100000;
// These strings may be constructed during static initialization, so the functions using them
// should not be called from another file's static initializer; a function-local static table,
// filled on first call, avoids that.
const QString RangeOfDays = QStringLiteral("Range of days");
const QString RangeOfDaysDescription = QStringLiteral("Range of days used in the evaluation.");
const QString SubjectExpression = QStringLiteral("Subject expression");
}  // namespace

ParameterDescription subjectParameter(const QString& name, const QString& description)
{
    // The null range sets no bounds, and the argument may vary from day to day.
    return ParameterDescription::parameterDescriptionNumericType(FloatType, nullptr, false, name, description);
}

ParameterDescription periodParameter(const QString& name, int32_t lowest, const QString& description)
{
    return ParameterDescription::parameterDescriptionNumericType(
        IntegerType, Range::intRangeWithLowerBound(lowest, HighestPeriod), true, name, description);
}

ParameterDescription constantFloatParameter(const QString& name, float lowest, float highest,
                                            const QString& description)
{
    return ParameterDescription::parameterDescriptionNumericType(
        FloatType, Range::floatRangeWithLowerBound(lowest, highest), true, name, description);
}

ParameterDescription floatParameter(const QString& name, float lowest, float highest, const QString& description)
{
    return ParameterDescription::parameterDescriptionNumericType(
        FloatType, Range::floatRangeWithLowerBound(lowest, highest), false, name, description);
}

float largestRealOption()
{
    float largest = static_cast<float>(TA_REAL_MAX);
    // Narrowing rounds to the nearest float, which can land above the limit. If the limit were
    // 0.1, the float would be about 0.1000000015, and one step towards zero gives about
    // 0.0999999940, which is within it.
    if (double(largest) > TA_REAL_MAX) largest = std::nextafter(largest, 0.0f);
    return largest;
}

ParameterDescription dayIndexParameter(const QString& description, const QString& name)
{
    return ParameterDescription::parameterDescriptionNumericType(IntegerType, nullptr, true, name, description);
}

ParameterDescriptions dayIndexSlots(const QString& dayIndexDescription)
{
    return {dayIndexParameter(dayIndexDescription)};
}

ParameterDescriptions periodSlots(int32_t lowestPeriod, const QString& dayIndexDescription)
{
    return {periodParameter(RangeOfDays, lowestPeriod, RangeOfDaysDescription), dayIndexParameter(dayIndexDescription)};
}

ParameterDescriptions subjectAndDayIndexSlots(const QString& subjectDescription, const QString& dayIndexDescription)
{
    return {subjectParameter(SubjectExpression, subjectDescription), dayIndexParameter(dayIndexDescription)};
}

ParameterDescriptions subjectPeriodSlots(const QString& subjectDescription, int32_t lowestPeriod,
                                         const QString& dayIndexDescription)
{
    // This order matches SubjectInFirstSlot and OptionFromSecondSlot, so changing it would feed
    // the wrong arguments to indicators using those.
    return {subjectParameter(SubjectExpression, subjectDescription),
            periodParameter(RangeOfDays, lowestPeriod, RangeOfDaysDescription), dayIndexParameter(dayIndexDescription)};
}

ParameterDescriptions fastAndSlowPeriodParameters()
{
    // Holds no day index, so a caller building a full slot list has to add one at the end.
    return {periodParameter(QStringLiteral("Fast Period Range of days"), 2,
                            QStringLiteral("Range of days used for the fast period in the evaluation.")),
            periodParameter(QStringLiteral("Slow Period Range of days"), 2,
                            QStringLiteral("Range of days used for the slow period in the evaluation."))};
}

ParameterRelationship atLeastRelationship(int32_t laterSlot, int32_t earlierSlot)
{
    // The later slot is listed first because it is the greater side: with slots 2 and 1, the
    // argument in slot 2 must be at least the one in slot 1, and equal values pass.
    return ParameterRelationship::parameterRelationshipWithParameterIndexes({laterSlot, earlierSlot},
                                                                            GreaterOrEqualRelationship::relationship());
}

}  // namespace qv::expr
