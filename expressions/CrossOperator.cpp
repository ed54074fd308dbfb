/*
 * Detects a change of side in either direction anywhere in a run of days. The day loop of the base
 * feeds a local fold, which remembers the side of the first day and compares each later day with
 * it. Once found, a crossing stays found, even if the subjects change back.
 */
#include "CrossOperator.h"

#include "ExpressionKindFor.h"

namespace qv::expr {

QV_DEFINE_EXPRESSION_KIND(CrossOperator);

DescriptionRecord CrossOperator::userDescriptionDictionary()
{
    return {QStringLiteral("Cross"),
            {QStringLiteral("Cross")},
            {ComparisonCategory, RangeOperatorCategory},
            QStringLiteral("Determines if two expressions cross over in a given range of days."),
            QStringLiteral("Determines whether two expressions cross one or more times in a range of days. "
                           "In order to cross, the smaller subexpression at the beginning of the range must "
                           "become larger than the other subexpression at some point in the range. The "
                           "'Cross' expression is just a convenience, because the same effect can be "
                           "achieved with simpler operators like 'GreaterThan'.")};
}

bool CrossOperator::booleanValueForDictionary(EvaluationDictionary& dictionary)
{
    struct Fold {
        bool crossed = false;
        bool firstExpressionIsGreaterOnFirstDay = false;
        void add(Comparison day, bool firstDay, bool)
        {
            // Against a constant 2, subjects 3, 2 cross, because "greater" turns from true to
            // false; subjects 1, 2 do not, because it is false on both days. A NaN on either side
            // also counts as not greater.
            if (firstDay) firstExpressionIsGreaterOnFirstDay = day.a > day.b;
            else crossed = crossed || ((day.a > day.b) != firstExpressionIsGreaterOnFirstDay);
        }
        // The repeat count is not needed: the same pair gives the same answer however often it is
        // added. These days are passed as later ones, so they never reset the side of the first
        // day.
        void addRepeated(Comparison day, int64_t) { add(day, false, false); }
        // Only a later day can set the flag, so a run of one day gives false.
        bool result(int64_t) const { return crossed; }
    };
    return crossingForDictionary<Fold>(dictionary);
}

}  // namespace qv::expr
