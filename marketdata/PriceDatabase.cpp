#include "PriceDatabase.h"

#include "SQLDatabase.h"
#include "foundation/Exception.h"
#include "foundation/ExceptionLog.h"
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
#include <unistd.h>

namespace qv::marketdata {

namespace {

const QString invalidDatabaseState = QStringLiteral("InvalidDatabaseState");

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
    return database->openLocked() ? database : nullptr;
}

bool PriceDatabase::openLocked()
{
    bool movedAside = false;
    for (;;) {
        FileState state = openAndInspect();
        if (state == FileState::Empty) state = setUpLocked();
        if (state == FileState::Ready) break;
        sqlDatabase_->close();
        // A file that is not ours, or that is damaged, is moved aside once; a fresh one must do.
        if (state == FileState::Failed || movedAside || !moveFileAside()) return false;
        movedAside = true;
    }
    if (sqlDatabase_->isReadOnly())
        Log::write(QStringLiteral("The price database %1 cannot be written: its sets are read, new sets are not stored.")
                       .arg(path_));
    else
        useWriteAheadLog();
    return true;
}

void PriceDatabase::logFailure(const QString& what) const
{
    Log::write(QStringLiteral("The price database %1 %2: SQLite: %3").arg(path_, what, sqlDatabase_->lastErrorDescription()));
}

namespace {
// Codes by which SQLite says that the file itself is not a database it can use: not one at all,
// damaged, or of a format or schema it does not know.
bool unusableFile(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR || code == SQLITE_FORMAT;
}
}  // namespace

PriceDatabase::FileState PriceDatabase::openAndInspect()
{
    sqlDatabase_ = SQLDatabase::databaseWithFile(path_);
    openedForReading_ = false;
    if (!sqlDatabase_->open()) {
        logFailure(QStringLiteral("cannot be opened"));
        return FileState::Failed;
    }
    FileState state = inspect();
    // A write-ahead log needs a file of shared memory beside the database; a folder that cannot
    // be written has none, and the file can still be read as one nobody changes.
    for (bool immutable : {false, true}) {
        if (state != FileState::Failed || sqlDatabase_->lastErrorCode() != SQLITE_CANTOPEN || !QFileInfo::exists(path_))
            break;
        sqlDatabase_->close();
        if (!sqlDatabase_->openReadOnly(immutable)) break;
        openedForReading_ = true;
        state = inspect();
    }
    if (state == FileState::Failed) logFailure(QStringLiteral("cannot be read"));
    return state;
}

PriceDatabase::FileState PriceDatabase::inspect()
{
    sqlDatabase_->setBusyTimeout(busyTimeout);  // another running copy of the program may hold the lock
    const std::optional<SQLResult> objects = sqlDatabase_->performQuery(QStringLiteral("SELECT type, name FROM sqlite_master"));
    if (!objects) return unusableFile(sqlDatabase_->lastErrorCode()) ? FileState::Unreadable : FileState::Failed;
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
    if (!sets || !entries) return FileState::Unreadable;

    // Table names that read say little of the pages behind them. The quick check would not
    // compare the indexes with their tables, and a set read through an index that lost its bars
    // comes back without them: the whole check it is, once a run, about 5 ms per megabyte.
    const std::optional<SQLResult> check = sqlDatabase_->performQuery(QStringLiteral("PRAGMA integrity_check(1)"));
    if (!check) return unusableFile(sqlDatabase_->lastErrorCode()) ? FileState::Unreadable : FileState::Failed;
    if (check->rowCount() != 1 || check->rowAtIndex(0)->stringForColumnAtIndex(0) != QStringLiteral("ok"))
        return FileState::Unreadable;
    if (sqlDatabase_->isReadOnly()) return refusesWriting() ? FileState::Unreadable : FileState::Ready;

    // A file that SQLite opened for writing may still refuse it (its header allows reading only).
    // Another program writing just now shows that it can be written.
    sqlDatabase_->setBusyTimeout(0);
    const bool written = sqlDatabase_->performQuery(QStringLiteral("DELETE FROM PriceDataSets WHERE 0")).has_value();
    const int code = sqlDatabase_->lastErrorCode();
    sqlDatabase_->setBusyTimeout(busyTimeout);
    if (written || code == SQLITE_BUSY || code == SQLITE_LOCKED) return FileState::Ready;
    return code == SQLITE_READONLY || unusableFile(code) ? FileState::Unreadable : FileState::Failed;
}

bool PriceDatabase::refusesWriting() const
{
    // Opened for writing, the system lets it be written, yet SQLite reads it only: its header
    // allows no more.
    return sqlDatabase_->isReadOnly() && !openedForReading_ && ::access(QFile::encodeName(path_).constData(), W_OK) == 0;
}

PriceDatabase::FileState PriceDatabase::setUpLocked()
{
    if (refusesWriting()) return FileState::Unreadable;
    if (sqlDatabase_->isReadOnly()) {
        Log::write(QStringLiteral("The price database %1 is empty and cannot be written.").arg(path_));
        return FileState::Failed;
    }
    try {
        setupNewDatabase();
        return FileState::Ready;
    } catch (const Exception&) {
        // A file that refuses to be written although it was opened for writing is of no use;
        // a full disk or a busy database is no fault of the file.
        logCurrentException();
        return sqlDatabase_->lastErrorCode() == SQLITE_READONLY ? FileState::Unreadable : FileState::Failed;
    }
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

namespace {
// The step that failed, then what SQLite said of it.
QString failureText(const QString& step, const SQLDatabase& database)
{
    return step + (step.endsWith(QLatin1Char('.')) ? QStringLiteral(" SQLite: ") : QStringLiteral(". SQLite: "))
        + database.lastErrorDescription();
}
}  // namespace

void PriceDatabase::raiseFailure(const QString& step, SourceLocation where) const
{
    raiseInternalInconsistency(failureText(step, *sqlDatabase_), where);
}

void PriceDatabase::rollBackAndRaise(const QString& step, SourceLocation where) const
{
    // The failure is told as it was, not as the roll-back leaves it.
    const QString text = failureText(step, *sqlDatabase_);
    sqlDatabase_->performQuery(QStringLiteral("ROLLBACK"));
    raiseInternalInconsistency(text, where);
}

void PriceDatabase::beginWriting()
{
    if (!sqlDatabase_->performQuery(QStringLiteral("BEGIN IMMEDIATE")))
        raiseFailure(QStringLiteral("Beginning a transaction in the price database failed."));
}

void PriceDatabase::commit()
{
    if (!sqlDatabase_->performQuery(QStringLiteral("COMMIT")))
        rollBackAndRaise(QStringLiteral("Committing to the price database failed."));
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
    // All four or none, so an interrupted first start leaves a file that is still recognised as
    // new. Another copy of the program may have made them since this one looked at the file:
    // once the write lock is taken, that is certain either way.
    beginWriting();
    const std::optional<SQLResult> tables = sqlDatabase_->performQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('PriceDataSets', 'PriceDataEntries')"));
    if (!tables) rollBackAndRaise(steps[0].failure);
    if (tables->rowCount() == 2) {
        commit();
        return;
    }
    for (const Step& step : steps)
        if (!sqlDatabase_->performQuery(step.sql)) rollBackAndRaise(step.failure);
    commit();
}

// ---------------------------------------------------------------------------------------------
// Sets

std::optional<qint64> PriceDatabase::idLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                              bool dividendAdjusted)
{
    const std::optional<SQLResult> result =
        sqlDatabase_->performQuery(idQuery, {stock.tickerString(), dataSource, int(splitAdjusted), int(dividendAdjusted)});
    if (!result) return std::nullopt;
    if (result->rowCount() == 0) return -1;
    if (result->rowCount() > 1)
        raise(invalidDatabaseState, QStringLiteral("Too many matching rows while searching for price data set id in database."));
    return result->rowAtIndex(0)->int64ForColumn(QStringLiteral("id")).value_or(-1);
}

qint64 PriceDatabase::foundIdLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                    bool dividendAdjusted)
{
    const std::optional<qint64> id = idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (!id) raiseFailure(QStringLiteral("Selection from PriceDataSets failed."));
    return *id;
}

qint64 PriceDatabase::priceDataSetIdForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                             bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    const std::optional<qint64> id = idLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (!id && sqlDatabase_->isOpen()) logFailure(QStringLiteral("could not look up a set"));
    return id.value_or(-1);
}

void PriceDatabase::removeLocked(qint64 id)
{
    if (id < 0) return;
    if (!sqlDatabase_->performQuery(QStringLiteral("DELETE FROM PriceDataEntries WHERE priceDataSet=?"), {id}))
        raiseFailure(QStringLiteral("Deletion from PriceDataEntries failed."));
    if (!sqlDatabase_->performQuery(QStringLiteral("DELETE FROM PriceDataSets WHERE id=?"), {id}))
        raiseFailure(QStringLiteral("Deletion from PriceDataSets failed."));
}

template <class Work>
void PriceDatabase::inWriteTransaction(Work work)
{
    beginWriting();
    try {
        work();
    } catch (...) {
        sqlDatabase_->performQuery(QStringLiteral("ROLLBACK"));
        throw;
    }
    commit();
}

template <class Work>
auto PriceDatabase::inReadTransaction(Work work)
{
    // One read transaction: every statement sees the file as one moment left it, whatever
    // another program commits in between.
    const bool began = sqlDatabase_->performQuery(QStringLiteral("BEGIN")).has_value();
    try {
        auto result = work();
        if (began) sqlDatabase_->performQuery(QStringLiteral("COMMIT"));
        return result;
    } catch (...) {
        if (began) sqlDatabase_->performQuery(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void PriceDatabase::removePriceDataSetForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                               bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    inWriteTransaction([&] { removeLocked(foundIdLocked(stock, dataSource, splitAdjusted, dividendAdjusted)); });
}

void PriceDatabase::addPriceDataSet(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted,
                                    bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    inWriteTransaction([&] { storeLocked(set, dataSource, splitAdjusted, dividendAdjusted); });
}

void PriceDatabase::storeLocked(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted,
                                bool dividendAdjusted)
{
    const Stock& stock = set.stock();
    removeLocked(foundIdLocked(stock, dataSource, splitAdjusted, dividendAdjusted));

    const CalendarDate start = set.startDate() ? *set.startDate() : set.firstDateInSet();
    const CalendarDate end = set.endDate() ? *set.endDate() : set.lastDateInSet();
    const QVariantList setRow = {dataSource, acquisitionText(Clock::now()), stock.tickerString(),
                                 dayText(start), dayText(end),
                                 int(splitAdjusted), int(dividendAdjusted)};
    if (!sqlDatabase_->performQuery(
            QStringLiteral("INSERT INTO PriceDataSets (dataSource, acquisitionDate, stockSymbol, startDate, endDate, "
                           "splitAdjusted, dividendAdjusted) VALUES(?, ?, ?, ?, ?, ?, ?)"),
            setRow))
        raiseFailure(QStringLiteral("Insertion into PriceDataSets failed."));

    const qint64 id = foundIdLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
    if (id < 0) raise(invalidDatabaseState, QStringLiteral("Could not find newly inserted data in database."));

    // Many bars per statement: running one statement per bar would cost most of the time spent.
    const QString entryFailure = QStringLiteral("Insertion into PriceDataEntries failed.");
    const std::vector<PriceDataEntry>& entries = set.entries();
    const size_t full = entries.size() / barsPerInsert;
    const size_t rest = entries.size() % barsPerInsert;
    std::unique_ptr<SQLStatement> insertFull, insertRest;
    if (full > 0 && !(insertFull = sqlDatabase_->prepareStatement(insertEntriesSql(barsPerInsert))))
        raiseFailure(entryFailure);
    if (rest > 0 && !(insertRest = sqlDatabase_->prepareStatement(insertEntriesSql(rest)))) raiseFailure(entryFailure);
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
        if (!insert.execute()) raiseFailure(entryFailure);
    }
}

SQLRow PriceDatabase::setRowLocked(const QString& sql, qint64 id)
{
    const std::optional<SQLResult> result = sqlDatabase_->performQuery(sql, {id});
    if (!result) raiseFailure(QStringLiteral("Selection from PriceDataSets failed."));
    if (result->rowCount() != 1) raise(invalidDatabaseState, QStringLiteral("Multiple rows for one price data set."));
    return *result->rowAtIndex(0);
}

std::shared_ptr<PriceDataSet> PriceDatabase::priceDataSetForStock(const Stock& stock, const QString& dataSource,
                                                                  bool splitAdjusted, bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    if (!sqlDatabase_->isOpen()) return nullptr;
    // A statement that fails is a failed read, never a set with fewer bars.
    return inReadTransaction([&]() -> std::shared_ptr<PriceDataSet> {
        const qint64 id = foundIdLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
        if (id < 0) return nullptr;

        const SQLRow row = setRowLocked(QStringLiteral("SELECT * FROM PriceDataSets WHERE id=?"), id);
        const QTimeZone zone = defaultTimeZone();
        auto set = std::make_shared<PriceDataSet>(
            Stock::stockWithTicker(row.stringForColumn(QStringLiteral("stockSymbol")).value_or(QString())),
            boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("startDate")), zone),
            boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("endDate")), zone));

        const std::optional<SQLResult> entries = sqlDatabase_->performQuery(
            QStringLiteral("SELECT * FROM PriceDataEntries WHERE priceDataSet=? ORDER BY id"), {id});
        if (!entries) raiseFailure(QStringLiteral("Selection from PriceDataEntries failed."));
        const QString dateKey = QStringLiteral("date"), openKey = QStringLiteral("openPrice"),
                      highKey = QStringLiteral("highPrice"), lowKey = QStringLiteral("lowPrice"),
                      closeKey = QStringLiteral("closePrice"), volumeKey = QStringLiteral("volume");
        for (int i = 0; i < entries->rowCount(); ++i) {
            const SQLRow bar = *entries->rowAtIndex(i);
            const std::optional<QUtf8StringView> day = bar.stringForColumnNoCopy(dateKey);
            set->addDataEntry(PriceDataEntry(day ? dateFromDayText(*day, zone) : CalendarDate(),
                                             static_cast<float>(bar.doubleForColumn(openKey).value_or(0)),
                                             static_cast<float>(bar.doubleForColumn(highKey).value_or(0)),
                                             static_cast<float>(bar.doubleForColumn(lowKey).value_or(0)),
                                             static_cast<float>(bar.doubleForColumn(closeKey).value_or(0)),
                                             static_cast<uint32_t>(bar.int64ForColumn(volumeKey).value_or(0) & 0xFFFFFFFF)));
        }
        return set;
    });
}

bool PriceDatabase::startDate(DateBound& startDate, DateBound& endDate, const Stock& stock, const QString& dataSource,
                              bool splitAdjusted, bool dividendAdjusted)
{
    std::lock_guard lock(mutex_);
    startDate.reset();
    endDate.reset();
    if (!sqlDatabase_->isOpen()) return false;
    return inReadTransaction([&] {
        const qint64 id = foundIdLocked(stock, dataSource, splitAdjusted, dividendAdjusted);
        if (id < 0) return false;
        const SQLRow row = setRowLocked(QStringLiteral("SELECT startDate, endDate FROM PriceDataSets WHERE id=?"), id);
        const QTimeZone zone = defaultTimeZone();
        startDate = boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("startDate")), zone);
        endDate = boundFromDayText(row.stringForColumnNoCopy(QStringLiteral("endDate")), zone);
        return true;
    });
}

}  // namespace qv::marketdata
