#pragma once

#include "PriceDataSet.h"
#include "Stock.h"
#include "foundation/CalendarDate.h"

#include <QString>
#include <memory>
#include <mutex>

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

    // Opens the file, making the tables when it has none. A file that SQLite cannot read, or one
    // with other tables than ours, is renamed aside (".unreadable") and a fresh one made. Nothing
    // when the file cannot be opened.
    static std::shared_ptr<PriceDatabase> initWithFilePath(const QString& path);
    ~PriceDatabase();
    PriceDatabase(const PriceDatabase&) = delete;
    PriceDatabase& operator=(const PriceDatabase&) = delete;

    // After closing, lookups find nothing and storing raises.
    void close();
    void setupNewDatabase();

    // -1 when nothing is stored under the key.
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

private:
    enum class FileState { Ready, Empty, Unreadable, Failed };

    explicit PriceDatabase(QString path);
    FileState openAndInspect();
    bool moveFileAside();
    void useWriteAheadLog();
    qint64 idLocked(const Stock& stock, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted);
    void removeLocked(qint64 id);
    void storeLocked(const PriceDataSet& set, const QString& dataSource, bool splitAdjusted, bool dividendAdjusted);

    std::recursive_mutex mutex_;
    QString path_;
    std::unique_ptr<SQLDatabase> sqlDatabase_;
};

}  // namespace qv::marketdata
