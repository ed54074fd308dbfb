/*
 * Hands out rows and enumerators over a shared table that is never null, so the other methods read
 * it without a check.
 */
#include "SQLResult.h"

#include "SQLRowEnumerator.h"

namespace qv::marketdata {

SQLResult::SQLResult() : table_(std::make_shared<const SQLTable>()) {}

SQLResult::SQLResult(std::shared_ptr<const SQLTable> table)
    : table_(table ? std::move(table) : std::make_shared<const SQLTable>())
{
}

std::optional<SQLRow> SQLResult::rowAtIndex(int i) const
{
    // With 3 rows, indexes 0 to 2 give a row.
    if (i < 0 || i >= table_->rows) return std::nullopt;
    return SQLRow(table_, i);
}

SQLRowEnumerator SQLResult::rowEnumerator() const
{
    return SQLRowEnumerator(*this);
}

}  // namespace qv::marketdata
