/*
 * Binds parameters to a prepared statement and runs it repeatedly. Bind errors are held back until
 * execute, which reports them to the database instead of running.
 */
#include "SQLStatement.h"

#include "SQLDatabase.h"

#include <sqlite3.h>

namespace qv::marketdata {

SQLStatement::~SQLStatement()
{
    sqlite3_finalize(statement_);
}

void SQLStatement::noteBind(int rc)
{
    // Only the first failure is kept, as later ones would hide it.
    if (rc != SQLITE_OK && bindFailure_ == 0) bindFailure_ = rc;
}

void SQLStatement::bindText(int index, const char* utf8, int length)
{
    noteBind(sqlite3_bind_text(statement_, index, utf8, length, SQLITE_TRANSIENT));
}

void SQLStatement::bindInt64(int index, qint64 value)
{
    noteBind(sqlite3_bind_int64(statement_, index, value));
}

void SQLStatement::bindDouble(int index, double value)
{
    noteBind(sqlite3_bind_double(statement_, index, value));
}

bool SQLStatement::execute()
{
    bool ok = bindFailure_ == 0;
    if (!ok) {
        database_.noteFailure(bindFailure_);
    } else {
        int rc;
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
        // The error is read before the reset below, while it still belongs to this step.
        if (ok) database_.noteSuccess();
        else database_.noteFailure(sqlite3_extended_errcode(database_.database_),
                                   QString::fromUtf8(sqlite3_errmsg(database_.database_)));
    }
    // A reset keeps the bound values, so a parameter not bound again holds its last one.
    sqlite3_reset(statement_);
    bindFailure_ = 0;
    return ok;
}

}  // namespace qv::marketdata
