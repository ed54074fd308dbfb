#include "PriceDatabase.h"

#include "SQLDatabase.h"
#include "foundation/Exception.h"
#include "foundation/Folders.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace qv::marketdata {

namespace {

const QString invalidDatabaseState = QStringLiteral("InvalidDatabaseState");

// "%Y-%m-%d" in the date's own zone, into a buffer of at least 11 characters; answers the length.
int dayText(const CalendarDate& date, char* out)
{
    const QDate day = date.date();
    int year = day.year();
    int n = 0;
    if (year < 0 || year > 9999) {
        n = std::snprintf(out, 16, "%d", year);
    } else {
        for (int divisor = 1000; divisor > 0; divisor /= 10) out[n++] = char('0' + (year / divisor) % 10);
    }
    const int month = day.month(), dayOfMonth = day.day();
    out[n++] = '-';
    out[n++] = char('0' + month / 10);
    out[n++] = char('0' + month % 10);
    out[n++] = '-';
    out[n++] = char('0' + dayOfMonth / 10);
    out[n++] = char('0' + dayOfMonth % 10);
    return n;
}

QString dayText(const CalendarDate& date)
{
    char buffer[32];
    return QString::fromLatin1(buffer, dayText(date, buffer));
}

// Midnight, in the default zone, of a day written "%Y-%m-%d"; an invalid date when the text is
// not one.
CalendarDate dateFromDayText(QUtf8StringView text, const QTimeZone& zone)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            parts[part] = parts[part] * 10 + (c - '0');
            digits = true;
            if (parts[part] > 99999) return {};
        } else if (c == '-' && digits && part < 2) {
            ++part;
            digits = false;
        } else {
            return {};
        }
    }
    if (part != 2 || !digits) return {};
    const QDate day(parts[0], parts[1], parts[2]);
    return day.isValid() ? day.startOfDay(zone) : CalendarDate();
}

DateBound boundFromDayText(const std::optional<QUtf8StringView>& text, const QTimeZone& zone)
{
    if (!text) return std::nullopt;
    CalendarDate date = dateFromDayText(*text, zone);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// The standard description: "2006-03-27 12:00:00 -0500".
QString acquisitionText(const CalendarDate& now)
{
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QLatin1String(zone);
}

struct Shared {
    std::mutex mutex;
    std::shared_ptr<PriceDatabase> database;
};
Shared& shared()
{
    static Shared s;
    return s;
}

void closeWhenTheApplicationQuits(const std::shared_ptr<PriceDatabase>& database)
{
    if (QCoreApplication::instance() == nullptr) return;
    auto connectClose = [weak = std::weak_ptr<PriceDatabase>(database)] {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) return;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak] {
            if (auto db = weak.lock()) db->close();
        }, Qt::DirectConnection);
    };
    if (MainThread::isMainThread()) connectClose();
    else MainThread::post(connectClose);
}

constexpr size_t barsPerInsert = 64;

// One statement that inserts the given number of bars.
QString insertEntriesSql(size_t bars)
{
    QString sql = QStringLiteral("INSERT INTO PriceDataEntries (date, priceDataSet, openPrice, lowPrice, highPrice, "
                                 "closePrice, volume) VALUES(?, ?, ?, ?, ?, ?, ?)");
    for (size_t i = 1; i < bars; ++i) sql += QStringLiteral(", (?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString idQuery = QStringLiteral(
    "SELECT id FROM PriceDataSets WHERE stockSymbol=? AND dataSource=? AND splitAdjusted=? AND dividendAdjusted=?");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class side

void PriceDatabase::initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The defaults announce changes on the thread that makes them; keep that the main thread.
        auto write = [] { UserDefaults::standardUserDefaults().setObject(0, SchemaVersionKey); };
        if (QCoreApplication::instance() == nullptr || MainThread::isMainThread()) write();
        else MainThread::post(write);
    });
}

QString PriceDatabase::pathToAppSupportDirectory()
{
    return Folders::applicationSupportFolder();
}

QString PriceDatabase::pathToDatabase()
{
    return pathToAppSupportDirectory() + QLatin1Char('/') + DatabaseFileName;
}

void PriceDatabase::createApplicationSupportDirectoryIfNecessary()
{
    const QString path = pathToAppSupportDirectory();
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir()) return;
        raise(QStringLiteral("FileSystemException"),
              QStringLiteral("File exists at path of Quorvane Application Support directory."));
    }
    // The parents may be missing on a fresh account; a failure shows when the file is opened.
    QDir().mkpath(path);
}

std::shared_ptr<PriceDatabase> PriceDatabase::sharedDatabase()
{
    initialize();
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    if (s.database) return s.database;
    createApplicationSupportDirectoryIfNecessary();
    std::shared_ptr<PriceDatabase> database = initWithFilePath(pathToDatabase());
    if (!database) {
        Log::write(QStringLiteral("Failed to create database."));
        return nullptr;
    }
    s.database = database;
    closeWhenTheApplicationQuits(database);
    return database;
}

void PriceDatabase::resetSharedDatabase()
{
    std::shared_ptr<PriceDatabase> old;
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        old = std::move(s.database);
    }
    if (old) old->close();
}

// ---------------------------------------------------------------------------------------------
// Opening

PriceDatabase::PriceDatabase(QString path) : path_(std::move(path)) {}

PriceDatabase::~PriceDatabase()
{
    close();
}

std::shared_ptr<PriceDatabase> PriceDatabase::initWithFilePath(const QString& path)
{
    initialize();
    std::shared_ptr<PriceDatabase> database(new PriceDatabase(path));
    std::lock_guard lock(database->mutex_);
    FileState state = database->openAndInspect();
    if (state == FileState::Unreadable) {
        database->sqlDatabase_->close();
        if (!database->moveFileAside()) return nullptr;
        state = database->openAndInspect();
        if (state != FileState::Empty) return nullptr;
    }
    if (state == FileState::Failed) return nullptr;
    if (state == FileState::Empty) database->setupNewDatabase();
    database->useWriteAheadLog();
    return database;
}

PriceDatabase::FileState PriceDatabase::openAndInspect()
{
    sqlDatabase_ = SQLDatabase::databaseWithFile(path_);
    if (!sqlDatabase_->open()) return FileState::Failed;
    sqlDatabase_->setBusyTimeout(5000);  // another running copy of the program may hold the lock
    const std::optional<SQLResult> objects = sqlDatabase_->performQuery(QStringLiteral("SELECT type, name FROM sqlite_master"));
    if (!objects) {
        const int code = sqlDatabase_->lastErrorCode();
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? FileState::Unreadable : FileState::Failed;
    }
    if (objects->rowCount() == 0) return FileState::Empty;
    bool sets = false;
    bool entries = false;
    for (int i = 0; i < objects->rowCount(); ++i) {
        const SQLRow row = *objects->rowAtIndex(i);
        if (row.stringForColumn(QStringLiteral("type")) != QStringLiteral("table")) continue;
        const std::optional<QString> name = row.stringForColumn(QStringLiteral("name"));
        sets = sets || name == QStringLiteral("PriceDataSets");
        entries = entries || name == QStringLiteral("PriceDataEntries");
    }
    return sets && entries ? FileState::Ready : FileState::Unreadable;
}

// Set only once the file is known to be ours, so a file moved aside stays exactly as it was. A
// write-ahead log synced at checkpoints keeps the file whole after a crash and spares a disk flush
// per stored set; at worst the last sets stored before a power cut are fetched again.
void PriceDatabase::useWriteAheadLog()
{
    sqlDatabase_->performQuery(QStringLiteral("PRAGMA journal_mode = WAL"));
    sqlDatabase_->performQuery(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

bool PriceDatabase::moveFileAside()
{
    // An older unreadable file keeps its name: nothing is ever deleted.
    QString target = path_ + UnreadableSuffix;
    for (int n = 1; QFileInfo::exists(target); ++n) target = path_ + UnreadableSuffix + QLatin1Char('.') + QString::number(n);
    if (!QFile::rename(path_, target)) {
        Log::write(QStringLiteral("The price database %1 could not be read, nor moved aside.").arg(path_));
        return false;
    }
    // A journal left beside the old file must not be played into the new one.
    for (const QString& companion : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path_ + companion)) QFile::rename(path_ + companion, target + companion);
    Log::write(QStringLiteral("The price database %1 could not be read; it was moved to %2 and a new one made.")
                   .arg(path_, target));
    return true;
}

void PriceDatabase::close()
{
    std::lock_guard lock(mutex_);
    if (sqlDatabase_) sqlDatabase_->close();
}

void PriceDatabase::setupNewDatabase()
{
    std::lock_guard lock(mutex_);
    // The statements keep their historical spacing.
    const QString gap30(30, QLatin1Char(' '));
    const QString gap33(33, QLatin1Char(' '));
    struct Step {
        QString sql;
        QString failure;
    };
    const Step steps[] = {
        {QStringLiteral("CREATE TABLE PriceDataSets ( id INTEGER PRIMARY KEY, dataSource TEXT,") + gap30
             + QStringLiteral("acquisitionDate TEXT, stockSymbol TEXT, startDate TEXT,") + gap30
             + QStringLiteral("endDate TEXT, splitAdjusted BOOLEAN, dividendAdjusted BOOLEAN,") + gap30
             + QStringLiteral("UNIQUE (dataSource, stockSymbol, splitAdjusted, dividendAdjusted) )"),
         QStringLiteral("Creation of PriceDataSets table failed")},
        {QStringLiteral("CREATE INDEX MainIndex ON PriceDataSets (dataSource, stockSymbol, splitAdjusted, dividendAdjusted)"),
         QStringLiteral("Creation of index on PriceDataSets table failed")},
        {QStringLiteral("CREATE TABLE PriceDataEntries ( id INTEGER PRIMARY KEY, priceDataSet INTEGER REFERENCES "
                        "PriceDataSets(id),") + gap33
             + QStringLiteral("date TEXT, openPrice REAL, highPrice REAL, lowPrice REAL,") + gap33
             + QStringLiteral("closePrice REAL, volume INTEGER )"),
         QStringLiteral("Creation of PriceDataEntries table failed")},
        {QStringLiteral("CREATE INDEX PriceDataSetIndex ON PriceDataEntries (priceDataSet)"),
         QStringLiteral("Creation of index on PriceDataEntries table failed")},
    };
    // All four or none, so an interrupted first start leaves a file that is still recognised as new.
    if (!sqlDatabase_->performQuery(QStringLiteral("BEGIN IMMEDIATE"))) raiseInternalInconsistency(steps[0].failure);
    for (const Step& step : steps) {
        if (!sqlDatabase_->performQuery(step.sql)) {
            sqlDatabase_->performQuery(QStringLiteral("ROLLBACK"));
            raiseInternalInconsistency(step.failure);
        }
    }
    if (!sqlDatabase_->performQuery(QStringLiteral("COMMIT"))) {
        sqlDatabase_->performQuery(QStringLiteral("ROLLBACK"));
        raiseInternalInconsistency(steps[3].failure);
    }
}

// ---------------------------------------------------------------------------------------------
// Sets

qint64 PriceDatabase::idLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted)
{
    const std::optional<SQLResult> result =
        sqlDatabase_->performQuery(idQuery, {stock.tickerString(), dataSource, int(splitAdjusted), int(dividendAdjusted)});
    if (!result || result->rowCount() == 0) return -1;
    if (result->rowCount() > 1)
        raise(invalidDatabaseState, QStringLiteral("Too many matching rows while searching for price data set id in database."));
    return result->rowAtIndex(0)->int64ForColumn(QStringLiteral("id")).value_or(-1);
}

qint64 PriceDatabase::priceDataSetIdForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                             bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    return idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
}

void PriceDatabase::removeLocked(qint64 id)
{
    if (id < 0) return;
    if (!sqlDatabase_->performQuery(QStringLiteral("DELETE FROM PriceDataEntries WHERE priceDataSet=?"), {id}))
        raiseInternalInconsistency(QStringLiteral("Deletion from PriceDataEntries failed."));
    if (!sqlDatabase_->performQuery(QStringLiteral("DELETE FROM PriceDataSets WHERE id=?"), {id}))
        raiseInternalInconsistency(QStringLiteral("Deletion from PriceDataSets failed."));
}

namespace {
// Runs the work in one transaction: committed when it returns, rolled back when it raises.
template <class Work>
void inTransaction(SQLDatabase& database, const QString& failure, Work work)
{
    if (!database.performQuery(QStringLiteral("BEGIN IMMEDIATE"))) raiseInternalInconsistency(failure);
    try {
        work();
        if (!database.performQuery(QStringLiteral("COMMIT")))
            raiseInternalInconsistency(QStringLiteral("Committing to the price database failed."));
    } catch (...) {
        database.performQuery(QStringLiteral("ROLLBACK"));
        throw;
    }
}
}  // namespace

void PriceDatabase::removePriceDataSetForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                               bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    inTransaction(*sqlDatabase_, QStringLiteral("Deletion from PriceDataEntries failed."),
                  [&] { removeLocked(idLocked(stock, dataSource, splitAdjusted, dividendAdjusted)); });
}

void PriceDatabase::addPriceDataSet(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted,
                                    bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    inTransaction(*sqlDatabase_, QStringLiteral("Insertion into PriceDataSets failed."),
                  [&] { storeLocked(set, dataSource, splitAdjusted, dividendAdjusted); });
}

void PriceDatabase::storeLocked(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted,
                                bool dividendAdjusted)
{
    const Stock& stock = set.stock();
    removeLocked(idLocked(stock, dataSource, splitAdjusted, dividendAdjusted));

    const CalendarDate start = set.startDate() ? *set.startDate() : set.firstDateInSet();
    const CalendarDate end = set.endDate() ? *set.endDate() : set.lastDateInSet();
    const QVariantList setRow = {dataSource, acquisitionText(Clock::now()), stock.tickerString(),
                                 dayText(start), dayText(end),
                                 int(splitAdjusted), int(dividendAdjusted)};
    if (!sqlDatabase_->performQuery(
            QStringLiteral("INSERT INTO PriceDataSets (dataSource, acquisitionDate, stockSymbol, startDate, endDate, "
                           "splitAdjusted, dividendAdjusted) VALUES(?, ?, ?, ?, ?, ?, ?)"),
            setRow))
        raiseInternalInconsistency(QStringLiteral("Insertion into PriceDataSets failed."));

    const qint64 id = idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (id < 0) raise(invalidDatabaseState, QStringLiteral("Could not find newly inserted data in database."));

    // Many bars per statement: running one statement per bar would cost most of the time spent.
    const QString entryFailure = QStringLiteral("Insertion into PriceDataEntries failed.");
    const std::vector<PriceDataEntry>& entries = set.entries();
    const size_t full = entries.size() / barsPerInsert;
    const size_t rest = entries.size() % barsPerInsert;
    std::unique_ptr<SQLStatement> insertFull, insertRest;
    if (full > 0 && !(insertFull = sqlDatabase_->prepareStatement(insertEntriesSql(barsPerInsert))))
        raiseInternalInconsistency(entryFailure);
    if (rest > 0 && !(insertRest = sqlDatabase_->prepareStatement(insertEntriesSql(rest))))
        raiseInternalInconsistency(entryFailure);
    char day[32];
    for (size_t first = 0; first < entries.size(); first += barsPerInsert) {
        SQLStatement& insert = first / barsPerInsert < full ? *insertFull : *insertRest;
        const size_t end = std::min(entries.size(), first + barsPerInsert);
        for (size_t i = first; i < end; ++i) {
            const PriceDataEntry& e = entries[i];
            const int p = static_cast<int>(i - first) * 7;
            insert.bindText(p + 1, day, dayText(e.date, day));
            insert.bindInt64(p + 2, id);
            insert.bindDouble(p + 3, e.open);
            insert.bindDouble(p + 4, e.low);
            insert.bindDouble(p + 5, e.high);
            insert.bindDouble(p + 6, e.close);
            // Written as a signed 32-bit number, as the file has always held it.
            insert.bindInt64(p + 7, static_cast<int32_t>(e.volume));
        }
        if (!insert.execute()) raiseInternalInconsistency(entryFailure);
    }
}

std::shared_ptr<PriceDataSet> PriceDatabase::priceDataSetForStock(const Stock& stock, const QString& dataSource,
                                                                  bool splitAdjusted, bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    const qint64 id = idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (id < 0) return nullptr;

    const std::optional<SQLResult> sets =
        sqlDatabase_->performQuery(QStringLiteral("SELECT * FROM PriceDataSets WHERE id=?"), {id});
    if (!sets) raiseInternalInconsistency(QStringLiteral("Selection from PriceDataSets failed."));
    if (sets->rowCount() != 1) raise(invalidDatabaseState, QStringLiteral("Multiple rows for one price data set."));
    const SQLRow row = *sets->rowAtIndex(0);
    const QTimeZone zone = defaultTimeZone();
    auto set = std::make_shared<PriceDataSet>(
        Stock::stockWithTicker(row.stringForColumn(QStringLiteral("stockSymbol")).value_or(QString())),
        boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("startDate")), zone),
        boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("endDate")), zone));

    const std::optional<SQLResult> entries = sqlDatabase_->performQuery(
        QStringLiteral("SELECT * FROM PriceDataEntries WHERE priceDataSet=? ORDER BY id"), {id});
    if (!entries) return set;
    const QString dateKey = QStringLiteral("date"), openKey = QStringLiteral("openPrice"),
                  highKey = QStringLiteral("highPrice"), lowKey = QStringLiteral("lowPrice"),
                  closeKey = QStringLiteral("closePrice"), volumeKey = QStringLiteral("volume");
    for (int i = 0; i < entries->rowCount(); ++i) {
        const SQLRow bar = *entries->rowAtIndex(i);
        const std::optional<QUtf8StringView> day = bar.stringForColumnNoCopy(dateKey);
        set->addDataEntry(PriceDataEntry(
            day ? dateFromDayText(*day, zone) : CalendarDate(), static_cast<float>(bar.doubleForColumn(openKey).value_or(0)),
            static_cast<float>(bar.doubleForColumn(highKey).value_or(0)),
            static_cast<float>(bar.doubleForColumn(lowKey).value_or(0)),
            static_cast<float>(bar.doubleForColumn(closeKey).value_or(0)),
            static_cast<uint32_t>(bar.int64ForColumn(volumeKey).value_or(0) & 0xFFFFFFFF)));
    }
    return set;
}

bool PriceDatabase::startDate(DateBound& startDate, DateBound& endDate, const Stock& stock, const QString& dataSource,
                              bool splitAdjusted, bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    startDate.reset();
    endDate.reset();
    const qint64 id = idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (id < 0) return false;
    const std::optional<SQLResult> result =
        sqlDatabase_->performQuery(QStringLiteral("SELECT startDate, endDate FROM PriceDataSets WHERE id=?"), {id});
    if (!result || result->rowCount() != 1)
        raise(invalidDatabaseState, QStringLiteral("Multiple rows for one price data set."));
    const SQLRow row = *result->rowAtIndex(0);
    const QTimeZone zone = defaultTimeZone();
    startDate = boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("startDate")), zone);
    endDate = boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("endDate")), zone);
    return true;
}

}  // namespace qv::marketdata
