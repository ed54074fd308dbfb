#pragma once

#include "SQLResult.h"
#include "SQLStatement.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

struct sqlite3;

namespace qv::marketdata {

// An SQLite 3 database file. Statements take their values as bound parameters ("?" in the SQL
// text), never formatted into it, and each call runs exactly one statement. The wrapper has no
// lock of its own: its one user serialises every call.
class SQLDatabase {
public:
    SQLDatabase() = default;  // a wrapper without path
    explicit SQLDatabase(QString path) : path_(std::move(path)) {}
    static std::unique_ptr<SQLDatabase> databaseWithFile(const QString& path);
    ~SQLDatabase();
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    const QString& path() const { return path_; }

    // Opens the file, creating it when missing; answers whether it is open. A file that cannot
    // be written is opened for reading only.
    bool open();
    // Opens the file for reading only. An immutable file is one nobody changes while it is open
    // (on a read-only medium or in a folder nobody may write): it is read without the locks and
    // the shared memory of a write-ahead log, which such a folder cannot hold.
    bool openReadOnly(bool immutable);
    void close();
    bool isOpen() const { return database_ != nullptr; }
    // Whether the open file can only be read.
    bool isReadOnly() const;
    // How long a statement waits for another connection's lock before it fails.
    void setBusyTimeout(int milliseconds);

    // Every single quote doubled, for a text inside an SQL string literal.
    static QString prepareStringForQuery(const QString& text);

    // Runs one statement with the values bound to its parameters in order (a string as text, an
    // integer or a bool as an integer, a floating-point number as a real, an invalid or null
    // variant as NULL). Nothing when the database is closed, the statement fails or the text holds
    // more than one statement.
    std::optional<SQLResult> performQuery(const QString& sql, const QVariantList& parameters = {});
    // The same with the values given one by one.
    template <class... Values>
    std::optional<SQLResult> performQueryWithFormat(const QString& sql, const Values&... values)
    {
        if (sql.isEmpty()) return std::nullopt;
        return performQuery(sql, QVariantList{QVariant(values)...});
    }

    // Prepares one statement for repeated runs; nothing when that fails.
    std::unique_ptr<SQLStatement> prepareStatement(const QString& sql);

    // The primary result code of the last failed call (SQLITE_NOTADB, for instance), its
    // extended code and SQLite's message; 0 and nothing after a success.
    int lastErrorCode() const { return lastExtendedErrorCode_ & 0xff; }
    int lastExtendedErrorCode() const { return lastExtendedErrorCode_; }
    const QString& lastErrorMessage() const { return lastErrorMessage_; }
    // "SQLITE_BUSY (5), database is locked": the code's name, the extended code and the message.
    QString lastErrorDescription() const;
    // The name of a primary result code, "SQLITE_FULL" for instance.
    static QString resultCodeName(int code);

private:
    friend class SQLStatement;
    bool openWith(const QByteArray& name, int flags);
    void noteFailure(int code, const QString& message = QString());
    void noteSuccess();

    sqlite3* database_ = nullptr;
    QString path_;
    int lastExtendedErrorCode_ = 0;
    QString lastErrorMessage_;
};

}  // namespace qv::marketdata
