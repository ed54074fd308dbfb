/*
 * Opens an SQLite file through the C interface, runs single statements on it and turns their rows
 * into text tables. Both ways of opening end in one routine that sets the connection pointer, and
 * closing clears it again; a null pointer means closed, so queries and preparations are refused
 * then. A query goes from preparing through checking and binding to stepping, and its rows are
 * copied out before the statement is finalized. SQLite's failures and refused statements leave a
 * code and message in the wrapper, which the next success clears, so they must be read before
 * another call.
 */
#include "SQLDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <iterator>
#include <charconv>
#include <mutex>
#include <sqlite3.h>

namespace qv::marketdata {

std::unique_ptr<SQLDatabase> SQLDatabase::databaseWithFile(const QString& path)
{
    return std::make_unique<SQLDatabase>(path);
}

SQLDatabase::~SQLDatabase()
{
    close();
}

// An open connection is kept whatever the flags, so going from reading to writing needs a close
// first. An empty path fails without touching the last error.
bool SQLDatabase::openWith(const QByteArray& name, int flags)
{
    if (database_ != nullptr) return true;
    if (path_.isEmpty()) return false;
    // Memory statistics would take a process-wide lock for every allocation; nothing reads them.
    static std::once_flag configured;
    // SQLite accepts this setting only before the library is initialised, which the first open
    // does, so it has to come ahead of the open call.
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    sqlite3* handle = nullptr;
    // The connection takes no lock of its own: its user serialises every call.
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not even allocate it; the return code is then all
        // there is to report.
        const int code = handle ? sqlite3_extended_errcode(handle) : rc;
        noteFailure(code, handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
        sqlite3_close_v2(handle);  // a handle may come back even when opening failed
        return false;
    }
    noteSuccess();
    database_ = handle;
    // From here on SQLite's calls return extended codes themselves, with the primary code in the
    // low byte.
    sqlite3_extended_result_codes(database_, 1);
    return true;
}

bool SQLDatabase::open()
{
    // SQLite's own file mode applies (0644 less the umask): the cache is not for others to write.
    return openWith(QFile::encodeName(path_), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SQLDatabase::openReadOnly(bool immutable)
{
    // As a file name in URI form, every character that could end the path percent-encoded.
    QByteArray name = QUrl::fromLocalFile(QFileInfo(path_).absoluteFilePath()).toEncoded() + "?mode=ro";
    if (immutable) name += "&immutable=1";
    return openWith(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool SQLDatabase::isReadOnly() const
{
    // The connection is asked, not the flags, because SQLite falls back to reading when a file
    // opened for writing is write-protected.
    return database_ != nullptr && sqlite3_db_readonly(database_, "main") == 1;
}

void SQLDatabase::noteFailure(int code, const QString& message)
{
    lastExtendedErrorCode_ = code;
    // Without a message of its own, the failure gets SQLite's general text for the code.
    lastErrorMessage_ = message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : message;
}

void SQLDatabase::noteSuccess()
{
    lastExtendedErrorCode_ = 0;
    lastErrorMessage_.clear();
}

QString SQLDatabase::resultCodeName(int code)
{
    static const char* const names[] = {
        "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",   "SQLITE_NOTICE",   "SQLITE_WARNING",
    };
    // The table is indexed by primary code. The extended code 266 is 10 + 256, so its low byte 10
    // gives SQLITE_IOERR.
    const int primary = code & 0xff;
    if (primary >= 0 && primary < int(std::size(names))) return QString::fromLatin1(names[primary]);
    if (primary == SQLITE_ROW) return QStringLiteral("SQLITE_ROW");
    if (primary == SQLITE_DONE) return QStringLiteral("SQLITE_DONE");
    return QStringLiteral("SQLite code %1").arg(primary);
}

QString SQLDatabase::lastErrorDescription() const
{
    // The message is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2), %3").arg(resultCodeName(lastExtendedErrorCode_)).arg(lastExtendedErrorCode_).arg(lastErrorMessage_);
}

void SQLDatabase::close()
{
    if (database_ == nullptr) return;
    // With statements still unfinalized, this call lets the connection linger until the last of
    // them is finalized, where sqlite3_close would refuse.
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

void SQLDatabase::setBusyTimeout(int milliseconds)
{
    // The timeout belongs to the connection: set while closed it is lost, and after reopening it
    // must be set again.
    if (database_ != nullptr) sqlite3_busy_timeout(database_, milliseconds);
}

QString SQLDatabase::prepareStringForQuery(const QString& text)
{
    if (!text.contains(QLatin1Char('\''))) return text;
    QString copy = text;
    copy.replace(QLatin1Char('\''), QStringLiteral("''"));
    return copy;
}

namespace {

// Binds one value by its variant type; SQLite counts parameters from 1. Types without a case of
// their own are bound as their string form.
bool bindParameter(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // gone before the statement runs.
        return sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
}

// Decides whether the text left after the first statement is empty. Trailing semicolons pass, but
// a trailing SQL comment counts as more text.
bool onlyBlanks(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r' && *text != ';') return false;
    return true;
}

}  // namespace

std::optional<SQLResult> SQLDatabase::performQuery(const QString& sql, const QVariantList& parameters)
{
    if (database_ == nullptr) {
        noteFailure(SQLITE_MISUSE, QStringLiteral("the database is closed"));
        return std::nullopt;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(database_, text.constData(), static_cast<int>(text.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        // The code and message are copied before finalizing, since a later SQLite call may
        // overwrite them.
        noteFailure(sqlite3_extended_errcode(database_), QString::fromUtf8(sqlite3_errmsg(database_)));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    // The statement is null when the text holds only blanks or comments. The count is compared
    // because SQLite would silently treat an unbound parameter as NULL.
    if (statement == nullptr || !onlyBlanks(tail) || sqlite3_bind_parameter_count(statement) != parameters.size()) {
        noteFailure(SQLITE_MISUSE, QStringLiteral("not one statement with %1 parameters").arg(parameters.size()));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    for (int i = 0; i < parameters.size(); ++i) {
        if (!bindParameter(statement, i + 1, parameters.at(i))) {
            noteFailure(sqlite3_extended_errcode(database_), QString::fromUtf8(sqlite3_errmsg(database_)));
            sqlite3_finalize(statement);
            return std::nullopt;
        }
    }

    // Values lie row after row in one list: with 3 columns, column 1 of row 2, both counted from
    // 0, is at 2 * 3 + 1 = 7.
    auto table = std::make_shared<SQLTable>();
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) table->columnNames.append(QByteArray(sqlite3_column_name(statement, c)));
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Numbers are written in their shortest exact form, so they read back unchanged.
            char number[32];
            // The type is asked for each value, as SQLite lets rows differ within a column. NULL
            // stays an absent value, distinct from empty text.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                table->values.emplace_back(std::nullopt);
                break;
            case SQLITE_INTEGER: {
                const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_int64(statement, c)).ptr;
                table->values.emplace_back(QByteArray(number, static_cast<qsizetype>(end - number)));
                break;
            }
            case SQLITE_FLOAT: {
                // The real 0.1 becomes "0.1" and 5.0 becomes "5". No terminator is written, so the
                // length comes from the end pointer.
                const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(statement, c)).ptr;
                table->values.emplace_back(QByteArray(number, static_cast<qsizetype>(end - number)));
                break;
            }
            default: {
                // The text is fetched before its length because fetching may convert the value and
                // change its size. Blobs take this path too.
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                table->values.emplace_back(QByteArray(bytes, sqlite3_column_bytes(statement, c)));
            }
            }
        }
        ++table->rows;
    }
    // A failure midway drops the rows already read, so the caller never gets a shortened table.
    if (rc != SQLITE_DONE) {
        noteFailure(sqlite3_extended_errcode(database_), QString::fromUtf8(sqlite3_errmsg(database_)));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_finalize(statement);
    noteSuccess();
    return SQLResult(std::move(table));
}

// Checks the text as performQuery does, except for the parameter count, since no values are given
// yet. On success the statement is handed on unfinalized.
std::unique_ptr<SQLStatement> SQLDatabase::prepareStatement(const QString& sql)
{
    if (database_ == nullptr) {
        noteFailure(SQLITE_MISUSE, QStringLiteral("the database is closed"));
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(database_, text.constData(), static_cast<int>(text.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        noteFailure(sqlite3_extended_errcode(database_), QString::fromUtf8(sqlite3_errmsg(database_)));
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (statement == nullptr || !onlyBlanks(tail)) {
        noteFailure(SQLITE_MISUSE, QStringLiteral("not one statement"));
        sqlite3_finalize(statement);
        return nullptr;
    }
    noteSuccess();
    return std::make_unique<SQLStatement>(*this, statement);
}

}  // namespace qv::marketdata
