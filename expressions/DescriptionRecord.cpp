/*
 * Turns a description record into a map with one entry per field, in which keywords and categories
 * remain string lists.
 */
#include "DescriptionRecord.h"

namespace qv::expr {

QVariantMap DescriptionRecord::toDictionary() const
{
    return {
        {ExpressionNameKey, name},
        {ExpressionKeywordsKey, keywords},
        {ExpressionCategoriesKey, categories},
        {ShortDescriptionKey, shortDescription},
        {LongDescriptionKey, longDescription},
    };
}

}  // namespace qv::expr
