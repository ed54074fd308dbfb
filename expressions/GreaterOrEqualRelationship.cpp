/*
 * A rule over a pair of numbers, with the sentence that explains it.
 */
#include "GreaterOrEqualRelationship.h"

#include "foundation/Exception.h"

namespace qv::expr {

std::shared_ptr<GreaterOrEqualRelationship> GreaterOrEqualRelationship::relationship()
{
    return std::make_shared<GreaterOrEqualRelationship>();
}

bool GreaterOrEqualRelationship::numbersObeyRelationship(const std::vector<Number>& numbers) const
{
    // Must come before the indexing, because vector's operator[] does not check bounds.
    QV_ASSERT(numbers.size() == 2, QStringLiteral("Wrong number of numbers in numbersObeyRelationship"));
    // Equal numbers pass: 5 and 5 obey, 4 and 5 do not.
    return numbers[0] >= numbers[1];
}

QString GreaterOrEqualRelationship::relationshipDescription() const
{
    return QStringLiteral("The first number must be greater than or equal to the second number.");
}

}  // namespace qv::expr
