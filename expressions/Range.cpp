/*
 * Tests whether a number lies between two bounds, each of which can be included or left out, and
 * puts the range into text. The integer and float factories include both bounds;
 * rangeWithLowerBound leaves the choice to the caller.
 */
#include "Range.h"

namespace qv::expr {

Range::Range(Number lowerBound, Number upperBound, bool includesLowerBound, bool includesUpperBound)
    : lowerBound_(lowerBound), upperBound_(upperBound), includesLower_(includesLowerBound),
      includesUpper_(includesUpperBound)
{
}

std::shared_ptr<Range> Range::intRangeWithLowerBound(int32_t lower, int32_t upper)
{
    return std::make_shared<Range>(Number::numberWithInt(lower), Number::numberWithInt(upper), true, true);
}

std::shared_ptr<Range> Range::floatRangeWithLowerBound(float lower, float upper)
{
    return std::make_shared<Range>(Number::numberWithFloat(lower), Number::numberWithFloat(upper), true, true);
}

std::shared_ptr<Range> Range::rangeWithLowerBound(Number lower, Number upper, bool includesLowerBound,
                                                  bool includesUpperBound)
{
    return std::make_shared<Range>(lower, upper, includesLowerBound, includesUpperBound);
}

bool Range::numberIsConstrained(const Number& number) const
{
    // For 2 in the range 2 to 100000, the first comparison fails but the equality with an included
    // bound holds. A NaN fails every comparison and is refused, and a range whose lower bound
    // exceeds its upper one holds nothing.
    const bool aboveLower = number > lowerBound_ || (number == lowerBound_ && includesLower_);
    const bool belowUpper = number < upperBound_ || (number == upperBound_ && includesUpper_);
    return aboveLower && belowUpper;
}

QString Range::constraintDescription() const
{
    // This text does not tell whether the bounds are included; description does.
    return QStringLiteral("%1 to %2").arg(lowerBound_.stringValue(), upperBound_.stringValue());
}

QString Range::description() const
{
    // A square bracket marks an included bound and a round one an excluded bound, as in "[2, 10)".
    return QStringLiteral("%1%2, %3%4")
        .arg(includesLower_ ? QStringLiteral("[") : QStringLiteral("("), lowerBound_.stringValue(),
             upperBound_.stringValue(), includesUpper_ ? QStringLiteral("]") : QStringLiteral(")"));
}

}  // namespace qv::expr
