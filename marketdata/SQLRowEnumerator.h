#pragma once

#include "SQLResult.h"

#include <optional>

namespace qv::marketdata {

// Walks the rows of a result, which it keeps alive.
class SQLRowEnumerator {
public:
    explicit SQLRowEnumerator(SQLResult result) : result_(std::move(result)) {}

    // The next row, or nothing once every row was given.
    std::optional<SQLRow> nextObject()
    {
        std::optional<SQLRow> row = result_.rowAtIndex(position_);
        if (row) ++position_;
        return row;
    }

private:
    SQLResult result_;
    int position_ = 0;
};

}  // namespace qv::marketdata
