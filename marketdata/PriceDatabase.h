#pragma once

#include "PriceDataSet.h"
#include "SQLRow.h"
#include "Stock.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

namespace qv::marketdata {

class SQLDatabase;

// The user's cache of price data sets, one SQLite file. A set is stored whole under a four-part
// key (data-source display name, ticker, split flag, dividend flag), replacing what was stored
// under that key before, in one transaction. Every operation runs under the instance's recursive
// lock, since the workers of several factories call in at once.
class PriceDatabase {
public:
    // Class set-up: writes "PriceDatabaseSchemaVersionKey" = 0 to the user defaults, once per run.
    // The application forces it at launch; any first use does it too.
    static void initialize();

    // The shared instance, made on first use (also from several threads at once) and closed when
    // the application is about to quit; nothing when the file cannot be opened (the next call
    // tries again). Raises "FileSystemException" when a file stands where the folder should be.
    static std::shared_ptr<PriceDatabase> sharedDatabase();
    static QString pathToAppSupportDirectory();
    static QString pathToDatabase();
    static void createApplicationSupportDirectoryIfNecessary();

    // Opens the file, making the tables when it has none (also when another program makes them at
    // the same moment). A file that SQLite cannot read, one with other tables than ours, one that
    // fails SQLite's integrity check and one that refuses to be written although it was opened for
    // writing are renamed aside (".unreadable") and a fresh one made. A file that cannot be
    // written (a read-only folder) is opened for reading: its sets are found, stores fail. Nothing,
    // and a log line that says why, when the file cannot be used at all (a full disk at the first
    // start, for instance).
    static std::shared_ptr<PriceDatabase> initWithFilePath(const QString& path);
    ~PriceDatabase();
    PriceDatabase(const PriceDatabase&) = delete;
    PriceDatabase& operator=(const PriceDatabase&) = delete;

    // After closing, lookups find nothing and storing raises. A statement that fails raises an
    // internal error naming the step and SQLite's code and message; a look-up that fails is a
    // failure too, never a set with fewer bars.
    void close();
    void setupNewDatabase();

    // -1 when nothing is stored under the key, or (logged) when the look-up failed.
    qint64 priceDataSetIdForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                  bool dividendAdjusted);
    void removePriceDataSetForStock(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                    bool dividendAdjusted);
    // Stores the set under the key formed with its stock. On failure nothing changes.
    void addPriceDataSet(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted);
    std::shared_ptr<PriceDataSet> priceDataSetForStock(const Stock& stock, const QString& dataSource,
                                                       bool splitAdjusted, bool dividendAdjusted);
    // The stored period of a set; both outputs cleared and NO when nothing is stored.
    bool startDate(DateBound& startDate, DateBound& endDate, const Stock& stock, const QString& dataSource,
                   bool splitAdjusted, bool dividendAdjusted);

    const QString& filePath() const { return path_; }

    // Closes and forgets the shared instance, so the next use opens the file anew. For tests.
    static void resetSharedDatabase();

    static inline const QString DatabaseFileName = QStringLiteral("PricesDatabase.qvdb");
    static inline const QString UnreadableSuffix = QStringLiteral(".unreadable");
    static inline const QString SchemaVersionKey = QStringLiteral("PriceDatabaseSchemaVersionKey");

    // How long a statement waits for another program's lock on the file before it fails.
    static constexpr int busyTimeout = 5000;

private:
    // Ready: ours and usable. Empty: no tables yet. Unreadable: not a price database this program
    // can use, to be moved aside. Failed: not usable now (a full disk, a busy or missing file).
    enum class FileState { Ready, Empty, Unreadable, Failed };

    explicit PriceDatabase(QString path);
    bool openLocked();
    FileState openAndInspect();
    FileState inspect();
    FileState setUpLocked();
    bool refusesWriting() const;
    bool moveFileAside();
    void useWriteAheadLog();
    void logFailure(const QString& what) const;

    // Raise the step's text with SQLite's code and message; the second rolls back first.
    [[noreturn]] void raiseFailure(const QString& step, SourceLocation where = SourceLocation::current()) const;
    [[noreturn]] void rollBackAndRaise(const QString& step, SourceLocation where = SourceLocation::current()) const;
    void beginWriting();
    void commit();
    template <class Work>
    void inWriteTransaction(Work work);
    template <class Work>
    auto inReadTransaction(Work work);

    // The id of the set stored under the key, -1 when none is, nothing when the look-up failed;
    // the second raises on a failed look-up.
    std::optional<qint64> idLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted,
                                   bool dividendAdjusted);
    qint64 foundIdLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted);
    // The row of the set with the id, as the statement selects it.
    SQLRow setRowLocked(const QString& sql, qint64 id);
    void removeLocked(qint64 id);
    void storeLocked(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted);

    std::recursive_mutex mutex_;
    QString path_;
    std::unique_ptr<SQLDatabase> sqlDatabase_;
    bool openedForReading_ = false;  // the folder cannot hold a write-ahead log's shared memory
};

}  // namespace qv::marketdata
