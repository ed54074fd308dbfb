#pragma once

#include <QByteArray>
#include <QtGlobal>

struct sqlite3_stmt;

namespace qv::marketdata {

class SQLDatabase;

// One prepared statement run many times with new parameters, for bulk inserts. It belongs to
// the database that prepared it, is used under that database's lock and must not outlive it;
// a failure is noted in the database like any other.
class SQLStatement {
public:
    SQLStatement(SQLDatabase& database, sqlite3_stmt* statement) : database_(database), statement_(statement) {}
    ~SQLStatement();
    SQLStatement(const SQLStatement&) = delete;
    SQLStatement& operator=(const SQLStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite. Texts are copied.
    void bindText(int index, const char* utf8, int length);
    void bindText(int index, const QByteArray& utf8) { bindText(index, utf8.constData(), static_cast<int>(utf8.size())); }
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);

    // Runs the statement to its end and makes it ready for the next parameters; answers whether
    // it succeeded.
    bool execute();

private:
    void noteBind(int rc);

    SQLDatabase& database_;
    sqlite3_stmt* statement_;
    int bindFailure_ = 0;
};

}  // namespace qv::marketdata
