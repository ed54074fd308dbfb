#pragma once

#include "SQLRow.h"
#include "SQLTable.h"

#include <memory>
#include <optional>

namespace qv::marketdata {

class SQLRowEnumerator;

// The complete result table of one statement. A statement without rows (CREATE, INSERT, DELETE,
// or a SELECT without matches) gives a result with 0 rows.
class SQLResult {
public:
    SQLResult();  // an empty result
    explicit SQLResult(std::shared_ptr<const SQLTable> table);

    int rowCount() const { return table_->rows; }
    int columnCount() const { return static_cast<int>(table_->columnNames.size()); }
    // Nothing for an index outside 0 to rowCount - 1.
    std::optional<SQLRow> rowAtIndex(int i) const;
    SQLRowEnumerator rowEnumerator() const;

private:
    std::shared_ptr<const SQLTable> table_;
};

}  // namespace qv::marketdata
