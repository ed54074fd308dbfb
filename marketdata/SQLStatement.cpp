#include "SQLStatement.h"

#include <sqlite3.h>

namespace qv::marketdata {

SQLStatement::~SQLStatement()
{
    sqlite3_finalize(statement_);
}

void SQLStatement::bindText(int index, const char* utf8, int length)
{
    if (sqlite3_bind_text(statement_, index, utf8, length, SQLITE_TRANSIENT) != SQLITE_OK) bindFailed_ = true;
}

void SQLStatement::bindInt64(int index, qint64 value)
{
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) bindFailed_ = true;
}

void SQLStatement::bindDouble(int index, double value)
{
    if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) bindFailed_ = true;
}

bool SQLStatement::execute()
{
    bool ok = !bindFailed_;
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
    }
    sqlite3_reset(statement_);
    bindFailed_ = false;
    (void)database_;
    return ok;
}

}  // namespace qv::marketdata
