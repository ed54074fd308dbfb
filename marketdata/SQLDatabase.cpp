#include "SQLDatabase.h"

#include <QFile>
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

bool SQLDatabase::open()
{
    if (database_ != nullptr) return true;
    if (path_.isEmpty()) return false;
    // Memory statistics would take a process-wide lock for every allocation; nothing reads them.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    sqlite3* handle = nullptr;
    // SQLite's own file mode applies (0644 less the umask): the cache is not for others to write.
    // The connection takes no lock of its own: its user serialises every call.
    const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastErrorCode_ = rc & 0xff;
        sqlite3_close_v2(handle);  // a handle may come back even when opening failed
        return false;
    }
    lastErrorCode_ = 0;
    database_ = handle;
    return true;
}

void SQLDatabase::close()
{
    if (database_ == nullptr) return;
    sqlite3_close_v2(database_);
    database_ = nullptr;
}

void SQLDatabase::setBusyTimeout(int milliseconds)
{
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

bool onlyBlanks(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r' && *text != ';') return false;
    return true;
}

}  // namespace

std::optional<SQLResult> SQLDatabase::performQuery(const QString& sql, const QVariantList& parameters)
{
    if (database_ == nullptr) return std::nullopt;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(database_, text.constData(), static_cast<int>(text.size()), &statement, &tail);
    if (rc != SQLITE_OK || statement == nullptr || !onlyBlanks(tail)
        || sqlite3_bind_parameter_count(statement) != parameters.size()) {
        lastErrorCode_ = rc != SQLITE_OK ? rc & 0xff : SQLITE_MISUSE;
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    for (int i = 0; i < parameters.size(); ++i) {
        if (!bindParameter(statement, i + 1, parameters.at(i))) {
            lastErrorCode_ = sqlite3_errcode(database_) & 0xff;
            sqlite3_finalize(statement);
            return std::nullopt;
        }
    }

    auto table = std::make_shared<SQLTable>();
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) table->columnNames.append(QByteArray(sqlite3_column_name(statement, c)));
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Numbers are written in their shortest exact form, so they read back unchanged.
            char number[32];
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
                const auto end = std::to_chars(number, number + sizeof number, sqlite3_column_double(statement, c)).ptr;
                table->values.emplace_back(QByteArray(number, static_cast<qsizetype>(end - number)));
                break;
            }
            default: {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                table->values.emplace_back(QByteArray(bytes, sqlite3_column_bytes(statement, c)));
            }
            }
        }
        ++table->rows;
    }
    if (rc != SQLITE_DONE) {
        lastErrorCode_ = sqlite3_errcode(database_) & 0xff;
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_finalize(statement);
    lastErrorCode_ = 0;
    return SQLResult(std::move(table));
}

std::unique_ptr<SQLStatement> SQLDatabase::prepareStatement(const QString& sql)
{
    if (database_ == nullptr) return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(database_, text.constData(), static_cast<int>(text.size()), &statement, &tail);
    if (rc != SQLITE_OK || statement == nullptr || !onlyBlanks(tail)) {
        lastErrorCode_ = rc != SQLITE_OK ? rc & 0xff : SQLITE_MISUSE;
        sqlite3_finalize(statement);
        return nullptr;
    }
    lastErrorCode_ = 0;
    return std::make_unique<SQLStatement>(database_, statement);
}

}  // namespace qv::marketdata
