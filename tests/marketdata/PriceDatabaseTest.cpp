// The price database: stored sets, their keys, and files that are not what they should be.
#include "MarketDataTestSupport.h"

#include "foundation/Exception.h"
#include "foundation/UserDefaults.h"
#include "foundation/UrlLoader.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/SQLDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;

namespace {

// The source name is part of the key under which a set is stored, together with the stock and the
// two flags.
const QString source = QStringLiteral("Random (fictional data)");

// The values are chosen to strain storage: an open price with many digits, and the volumes
// 4294967295, the largest 32-bit unsigned number, and 3000000000, both beyond the signed 32-bit
// limit of 2147483647. A different base tells two sets of the same ticker apart.
PriceDataSet threeBars(const QString& ticker, float base = 10.0f)
{
    PriceDataSet set(Stock(ticker), midnight(2005, 1, 1), midnight(2005, 1, 31));
    set.addDataEntry(PriceDataEntry(midnight(2005, 1, 3), base + 0.123456f, base + 1, base - 1, base, 4294967295u));
    set.addDataEntry(PriceDataEntry(midnight(2005, 1, 4), base, base + 2.5f, base - 0.5f, base + 1, 3000000000u));
    // A bar dated in another zone keeps the day it shows there.
    set.addDataEntry(PriceDataEntry(QDateTime(QDate(2005, 1, 5), QTime(23, 30), QTimeZone("Asia/Tokyo")), base, base,
                                    base, base, 0));
    return set;
}

// Reads through a connection of its own, so it sees what has been committed to the file. The query
// must name its result column c; -1 means the file did not open or the query gave no number.
qint64 count(const QString& file, const QString& sql)
{
    SQLDatabase raw(file);
    if (!raw.open()) return -1;
    const auto r = raw.performQuery(sql);
    return r ? r->rowAtIndex(0)->int64ForColumn(QStringLiteral("c")).value_or(-1) : -1;
}

// Overwrites one page of a closed database file with the byte given.
void damagePage(const QString& file, int page, char byte)
{
    int pageSize = 0;
    {
        // This connection lives only within the block, so it is closed before the bytes are
        // overwritten below.
        SQLDatabase raw(file);
        ASSERT_TRUE(raw.open());
        pageSize = int(raw.performQuery(QStringLiteral("PRAGMA page_size"))->rowAtIndex(0)->int64ForColumnAtIndex(0).value_or(0));
        // Everything written so far goes into the file itself.
        ASSERT_TRUE(raw.performQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    ASSERT_GT(pageSize, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so with 4096-byte pages page 3 starts at byte 8192.
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    f.write(QByteArray(pageSize, byte));
}

int rootPage(const QString& file, const QString& table)
{
    SQLDatabase raw(file);
    if (!raw.open()) return -1;
    // sqlite_master records for each table the page where its tree begins. The few bars of these
    // tests fit in that one page, so damaging it takes all of them.
    const auto r = raw.performQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table});
    return r && r->rowCount() == 1 ? int(r->rowAtIndex(0)->int64ForColumnAtIndex(0).value_or(-1)) : -1;
}

// The offset counts from 0 at the start of the file; the tests use it for single bytes of the
// SQLite header.
void patchByte(const QString& file, qint64 offset, char byte)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    f.write(&byte, 1);
}

class PriceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file does not exist yet, so each test starts with a newly made, empty database.
        file = dir.filePath(QStringLiteral("PricesDatabase.qvdb"));
        db = PriceDatabase::initWithFilePath(file);
        ASSERT_TRUE(db);
    }
    // Declared before db, so the folder is deleted after the fixture has let go of the database.
    QTemporaryDir dir;
    QString file;
    std::shared_ptr<PriceDatabase> db;
};

TEST_F(PriceDatabaseTest, AStoredSetReadsBackWhole)
{
    const PriceDataSet stored = threeBars(QStringLiteral("AAA"));
    db->addPriceDataSet(stored, source, true, false);
    // An id of 0 or more means the set was found; -1 stands for none.
    EXPECT_GE(db->priceDataSetIdForStock(Stock(QStringLiteral("AAA")), source, true, false), 0);

    const auto back = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, true, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stock(), Stock(QStringLiteral("AAA")));
    ASSERT_TRUE(back->startDate() && back->endDate());
    EXPECT_EQ(*back->startDate(), midnight(2005, 1, 1));
    EXPECT_EQ(*back->endDate(), midnight(2005, 1, 31));
    ASSERT_EQ(back->numberOfEntries(), 3u);
    EXPECT_EQ(qv::test::dayTexts(*back), QStringList({"2005-01-03", "2005-01-04", "2005-01-05"}));
    for (size_t i = 0; i < 3; ++i) {
        const PriceDataEntry& a = stored.dataEntryAtIndex(i);
        const PriceDataEntry& b = back->dataEntryAtIndex(i);
        // Each bar comes back at midnight in the default zone, including the one stored as 23:30
        // in Tokyo, which keeps its day, 5 January.
        EXPECT_EQ(b.date, midnight(b.date.date())) << i;
        EXPECT_EQ(b.date.timeZone(), defaultTimeZone());
        // Exact comparison is meant: a float must survive the round trip without loss.
        EXPECT_EQ(b.open, a.open);
        EXPECT_EQ(b.high, a.high);
        EXPECT_EQ(b.low, a.low);
        EXPECT_EQ(b.close, a.close);
        EXPECT_EQ(b.volume, a.volume);
    }

    DateBound start, end;
    // The bounds are also available without loading the bars, through the two variables passed in.
    EXPECT_TRUE(db->startDate(start, end, Stock(QStringLiteral("AAA")), source, true, false));
    EXPECT_EQ(start, DateBound(midnight(2005, 1, 1)));
    EXPECT_EQ(end, DateBound(midnight(2005, 1, 31)));
}

TEST_F(PriceDatabaseTest, TheSameKeyReplacesAndOtherFlagsAreKeptApart)
{
    db->addPriceDataSet(threeBars(QStringLiteral("AAA"), 10), source, false, false);
    db->addPriceDataSet(threeBars(QStringLiteral("AAA"), 20), source, true, true);
    // Same stock, source and flags as the first set, but another month and just one bar, so
    // leftovers of the replaced set would show.
    PriceDataSet shorter(Stock(QStringLiteral("AAA")), midnight(2006, 1, 2), midnight(2006, 1, 2));
    shorter.addDataEntry(PriceDataEntry(midnight(2006, 1, 2), 30, 31, 29, 30, 7));
    db->addPriceDataSet(shorter, source, false, false);

    const auto replaced = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(qv::test::dayTexts(*replaced), QStringList({"2006-01-02"}));
    const auto kept = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, true, true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->dataEntryAtIndex(0).close, 20.0f);
    // One bar of the shorter set and three of the set with the other flags; the three replaced
    // bars are gone.
    EXPECT_EQ(count(file, QStringLiteral("SELECT COUNT(*) AS c FROM PriceDataEntries")), 4);
    EXPECT_EQ(count(file, QStringLiteral("SELECT COUNT(*) AS c FROM PriceDataSets")), 2);

    db->removePriceDataSetForStock(Stock(QStringLiteral("AAA")), source, true, true);
    EXPECT_EQ(db->priceDataSetIdForStock(Stock(QStringLiteral("AAA")), source, true, true), -1);
    // Removing a set takes its three bars with it and leaves the bar of the other set.
    EXPECT_EQ(count(file, QStringLiteral("SELECT COUNT(*) AS c FROM PriceDataEntries")), 1);
}

TEST_F(PriceDatabaseTest, TickersAndNamesWithQuotesOrSemicolonsAreStoredAndFound)
{
    const QString quoted = QStringLiteral("O'NEIL");
    Stock semicolon;
    Label label = *Label::initWithString(QStringLiteral("X"));
    // If this ticker were pasted into a statement, its quote would end the text and the rest would
    // run as SQL. The count at the end of the test shows that the table is still there with both
    // sets.
    label.setLabelWithString(QStringLiteral("X'; DROP TABLE PriceDataSets; --"));
    semicolon.setTicker(label);
    const QString oddSource = QStringLiteral("Bob's \"prices\"; really");

    db->addPriceDataSet(threeBars(quoted), oddSource, false, false);
    PriceDataSet odd = threeBars(QStringLiteral("X"));
    // The set was built for the plain ticker X, so its stock is exchanged before it is stored.
    odd.setStock(semicolon);
    db->addPriceDataSet(odd, source, false, false);

    const auto a = db->priceDataSetForStock(Stock(quoted), oddSource, false, false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->stock().tickerString(), quoted);
    EXPECT_EQ(a->numberOfEntries(), 3u);
    const auto b = db->priceDataSetForStock(semicolon, source, false, false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->numberOfEntries(), 3u);
    EXPECT_EQ(count(file, QStringLiteral("SELECT COUNT(*) AS c FROM PriceDataSets")), 2);
}

TEST_F(PriceDatabaseTest, OpenBoundsAreStoredAsTheDatesOfTheBars)
{
    PriceDataSet open = threeBars(QStringLiteral("AAA"));
    open.setStartDate(std::nullopt);
    open.setEndDate(std::nullopt);
    db->addPriceDataSet(open, source, false, false);
    DateBound start, end;
    ASSERT_TRUE(db->startDate(start, end, Stock(QStringLiteral("AAA")), source, false, false));
    // With no bounds of its own the set gets those of its first and last bar, 3 and 5 January, as
    // midnights; the late Tokyo time of the last bar is dropped here too.
    EXPECT_EQ(start, DateBound(midnight(2005, 1, 3)));
    EXPECT_EQ(end, DateBound(midnight(2005, 1, 5)));

    // Neither bounds nor bars: there is no date to derive, yet the set must be stored and found
    // again as an empty one, not as a missing one.
    PriceDataSet empty(Stock(QStringLiteral("EMPTY")), std::nullopt, std::nullopt);
    db->addPriceDataSet(empty, source, false, false);
    const auto back = db->priceDataSetForStock(Stock(QStringLiteral("EMPTY")), source, false, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->numberOfEntries(), 0u);
}

TEST_F(PriceDatabaseTest, AFailureInTheMiddleOfAStoreLeavesThePreviousSetIntact)
{
    db->addPriceDataSet(threeBars(QStringLiteral("AAA")), source, false, false);
    {
        // The trigger becomes part of the file's schema, so it also acts on inserts made through
        // db. The block closes this connection before the store begins.
        SQLDatabase raw(file);
        ASSERT_TRUE(raw.open());
        ASSERT_TRUE(raw.performQuery(QStringLiteral(
            "CREATE TRIGGER fail_neg BEFORE INSERT ON PriceDataEntries WHEN NEW.openPrice < 0 "
            "BEGIN SELECT RAISE(ABORT, 'x'); END")));
    }
    PriceDataSet bad = threeBars(QStringLiteral("AAA"), 50);
    // The last of the three bars breaks the rule, so two new rows are already in when the store
    // fails and have to be rolled back.
    bad.dataEntryAtIndex(2).setOpenPrice(-1.0f);
    // 1811 is SQLite's extended code for a constraint raised by a trigger, 19 + 7 * 256, and x is
    // the message given to RAISE.
    try {
        db->addPriceDataSet(bad, source, false, false);
        FAIL() << "the store should have failed";
    } catch (const InternalInconsistency& e) {
        // The step that failed, then what SQLite said.
        EXPECT_EQ(e.text(), QStringLiteral("Insertion into PriceDataEntries failed. SQLite: SQLITE_CONSTRAINT (1811), x"));
    }
    const auto kept = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->numberOfEntries(), 3u);
    // The third bar closes at its base, so 10 shows the old set, where the failed one would have
    // given 50.
    EXPECT_EQ(kept->dataEntryAtIndex(2).close, 10.0f);
    // Exactly the old rows remain, none of the two inserted before the failure.
    EXPECT_EQ(count(file, QStringLiteral("SELECT COUNT(*) AS c FROM PriceDataEntries")), 3);
    // The database still works after the failure.
    db->addPriceDataSet(threeBars(QStringLiteral("BBB")), source, false, false);
    EXPECT_TRUE(db->priceDataSetForStock(Stock(QStringLiteral("BBB")), source, false, false));
}

TEST_F(PriceDatabaseTest, NothingStoredAndAClosedDatabaseFindNothing)
{
    EXPECT_EQ(db->priceDataSetIdForStock(Stock(QStringLiteral("NONE")), source, false, false), -1);
    EXPECT_FALSE(db->priceDataSetForStock(Stock(QStringLiteral("NONE")), source, false, false));
    // The bounds start out filled so that the test can see a failed lookup clear them.
    DateBound start = midnight(2000, 1, 1), end = midnight(2000, 1, 2);
    EXPECT_FALSE(db->startDate(start, end, Stock(QStringLiteral("NONE")), source, false, false));
    EXPECT_FALSE(start.has_value());
    EXPECT_FALSE(end.has_value());

    db->addPriceDataSet(threeBars(QStringLiteral("AAA")), source, false, false);
    db->close();
    // After close() lookups behave as if nothing were stored, whereas a store throws, since the
    // data would otherwise be lost unnoticed.
    EXPECT_EQ(db->priceDataSetIdForStock(Stock(QStringLiteral("AAA")), source, false, false), -1);
    EXPECT_FALSE(db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false));
    EXPECT_THROW(db->addPriceDataSet(threeBars(QStringLiteral("AAA")), source, false, false), InternalInconsistency);
}

// A price database holding one set, closed.
void priceDatabaseWithASet(const QString& file)
{
    // The only reference ends with this function, which lets go of the database before a caller
    // alters the file.
    const auto db = PriceDatabase::initWithFilePath(file);
    ASSERT_TRUE(db);
    db->addPriceDataSet(threeBars(QStringLiteral("OLD")), source, false, false);
}

void writeFile(const QString& file, const QByteArray& content)
{
    QFile f(file);
    // WriteOnly empties an existing file first, so the file holds exactly the content given.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(PriceDatabaseFile, UnreadableFilesAreMovedAsideAndAFreshOneIsMade)
{
    // make prepares the file, and movedAside says whether opening it must set it aside. An empty
    // file counts as a new database and is used where it is.
    struct Case {
        const char* what;
        std::function<void(const QString& file)> make;
        bool movedAside;
    };
    // The opening text of an SQLite 2 file, filled up with zero bytes to 2048 so that it has the
    // size of a small database rather than a single line.
    QByteArray sqlite2("** This file contains an SQLite 2.1 database **");
    sqlite2.append(QByteArray(2048 - sqlite2.size(), '\0'));
    const Case cases[] = {
        {"an empty file", [](const QString& file) { writeFile(file, QByteArray()); }, false},
        {"an SQLite 2 file", [&](const QString& file) { writeFile(file, sqlite2); }, true},
        {"a text file", [](const QString& file) { writeFile(file, QByteArray(5000, 'x')); }, true},
        {"a database of something else",
         [](const QString& file) {
             SQLDatabase other(file);
             ASSERT_TRUE(other.open());
             ASSERT_TRUE(other.performQuery(QStringLiteral("CREATE TABLE Notes (text TEXT)")));
         },
         true},
        // The schema format in the header is one this SQLite does not know.
        {"a price database of an unsupported format",
         [](const QString& file) {
             priceDatabaseWithASet(file);
             // Bytes 44 to 47 of the header hold the schema format as a big-endian number. SQLite
             // knows 1 to 4, so a last byte of 9 makes the file unusable for it.
             patchByte(file, 47, 9);
         },
         true},
        // An empty database whose header lets it be read but not written.
        {"an empty database that cannot be written",
         [](const QString& file) {
             {
                 SQLDatabase raw(file);
                 ASSERT_TRUE(raw.open());
                 // Setting the version makes SQLite write its header, so the file has a byte 18 to
                 // patch although it holds no table.
                 ASSERT_TRUE(raw.performQuery(QStringLiteral("PRAGMA user_version = 7")));
             }
             // Byte 18 is the write version of the file format. A value above 2 makes SQLite open
             // the file for reading only.
             patchByte(file, 18, 3);
         },
         true},
        {"a price database that cannot be written",
         [](const QString& file) {
             priceDatabaseWithASet(file);
             // Same header byte as above, now with a stored set: a file that can be read but takes
             // no new sets is also set aside.
             patchByte(file, 18, 3);
         },
         true},
        // The index by which bars are found lost them: the quick check would not see it, and
        // the set would read back without bars.
        {"a price database whose index lost the bars",
         [](const QString& file) {
             priceDatabaseWithASet(file);
             SQLDatabase raw(file);
             ASSERT_TRUE(raw.open());
             // The index is rebuilt with a condition no stored set id meets, so it holds no rows.
             // Its text in the schema is then replaced by that of the full index, so SQLite trusts
             // it and a search through it finds no bars.
             for (const char* sql :
                  {"DROP INDEX PriceDataSetIndex",
                   "CREATE INDEX PriceDataSetIndex ON PriceDataEntries (priceDataSet) WHERE priceDataSet < 0",
                   "PRAGMA writable_schema = ON",
                   "UPDATE sqlite_master SET sql = 'CREATE INDEX PriceDataSetIndex ON PriceDataEntries (priceDataSet)' "
                   "WHERE name = 'PriceDataSetIndex'"})
                 ASSERT_TRUE(raw.performQuery(QString::fromLatin1(sql))) << sql;
         },
         true},
        // The names of the tables read, their pages do not.
        {"a price database with damaged pages",
         [](const QString& file) {
             priceDatabaseWithASet(file);
             // A page filled with 0x5a has no valid page type, so reading the bars fails although
             // the schema on page 1 is intact.
             damagePage(file, rootPage(file, QStringLiteral("PriceDataEntries")), '\x5a');
         },
         true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("PricesDatabase.qvdb"));
        c.make(file);
        // An ASSERT inside make ends only the function it stands in, so the loop has to check for
        // itself whether the preparation failed.
        if (::testing::Test::HasFatalFailure()) return;
        // The whole file is kept in memory to compare with the one moved aside.
        const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // An earlier unreadable file is never overwritten.
        if (c.movedAside) QFile(file + QStringLiteral(".unreadable")).open(QIODevice::WriteOnly);

        qv::test::LogCapture log;
        const auto db = PriceDatabase::initWithFilePath(file);
        ASSERT_TRUE(db) << c.what << ": " << log.lines().join(QLatin1Char('\n')).toStdString();
        // The database now at the path must be fully usable, whatever was there before, so a set
        // is stored and read back.
        db->addPriceDataSet(threeBars(QStringLiteral("AAA")), source, false, false);
        EXPECT_TRUE(db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false)) << c.what;
        // In the cases that had stored OLD, finding it here would mean the old file was still in
        // use.
        EXPECT_EQ(db->priceDataSetIdForStock(Stock(QStringLiteral("OLD")), source, false, false), -1) << c.what;
        // The plain .unreadable name is already taken by the file made above, so the next free
        // name carries the number 1.
        const QString aside = file + QStringLiteral(".unreadable.1");
        EXPECT_EQ(QFileInfo::exists(aside), c.movedAside) << c.what;
        // Setting a file aside is logged in one line; using an empty file is not worth one.
        EXPECT_EQ(log.lines().size(), c.movedAside ? 1 : 0) << c.what << ": " << log.lines().join(QLatin1Char('\n')).toStdString();
        if (c.movedAside) {
            QFile moved(aside);
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            // Moved unchanged, byte for byte, so its content can still be examined or rescued.
            EXPECT_EQ(moved.readAll(), before) << c.what;
            // The earlier file was empty and must still be, which shows it was not replaced.
            EXPECT_EQ(QFileInfo(file + QStringLiteral(".unreadable")).size(), 0) << c.what;
        }
    }
}

// Bars that can no longer be read (the file was damaged while the program ran) are a failed
// read, never a set without bars.
TEST_F(PriceDatabaseTest, BarsThatCannotBeReadAreAFailureNotAnEmptySet)
{
    db->addPriceDataSet(threeBars(QStringLiteral("AAA")), source, false, false);
    // The database stays open here, unlike in the cases above, so the damage is met while reading
    // and not by the check on opening.
    damagePage(file, rootPage(file, QStringLiteral("PriceDataEntries")), '\xff');
    try {
        const auto set = db->priceDataSetForStock(Stock(QStringLiteral("AAA")), source, false, false);
        FAIL() << "a set with " << (set ? set->numberOfEntries() : 0) << " bars came back";
    } catch (const InternalInconsistency& e) {
        // The text names the step that failed first, then SQLite's own error, as for a failed
        // store.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Selection from PriceDataEntries failed."))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("SQLITE_CORRUPT"))) << e.text().toStdString();
    }
}

TEST(PriceDatabaseFile, TheSharedDatabaseLivesInTheApplicationSupportFolder)
{
    // Drops an instance left by an earlier test, which would otherwise be handed out with its old
    // path.
    PriceDatabase::resetSharedDatabase();
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dir;

    // Missing parent folders are made.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("deep/er")).toUtf8());
    EXPECT_EQ(PriceDatabase::pathToDatabase(),
              dir.filePath(QStringLiteral("deep/er/Quorvane/PricesDatabase.qvdb")));
    const auto db = PriceDatabase::sharedDatabase();
    ASSERT_TRUE(db);
    // A second call gives the same object, not another connection to the file.
    EXPECT_EQ(PriceDatabase::sharedDatabase(), db);
    EXPECT_TRUE(QFileInfo::exists(PriceDatabase::pathToDatabase()));
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(PriceDatabase::SchemaVersionKey).toInt(), 0);
    // A missing value also converts to 0, so the check above needs this one to show that a version
    // was really written.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey(PriceDatabase::SchemaVersionKey).isValid());
    // The path is looked up anew only when the shared database is made again, so it is dropped
    // before the folder changes.
    PriceDatabase::resetSharedDatabase();

    // A plain file where the folder belongs.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QFile blocker(dir.filePath(QStringLiteral("Quorvane")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        PriceDatabase::sharedDatabase();
        FAIL() << "expected FileSystemException";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("FileSystemException"));
        EXPECT_EQ(e.reason(), QStringLiteral("File exists at path of Quorvane Application Support directory."));
    }
    // The variable belongs to the whole process, so it is put back for later tests, and the reset
    // makes the next use start from the restored path.
    qputenv("XDG_DATA_HOME", oldData);
    PriceDatabase::resetSharedDatabase();
}

TEST(PriceDatabaseFile, TheSharedDatabaseClosesWhenTheApplicationQuits)
{
    PriceDatabase::resetSharedDatabase();
    const auto db = PriceDatabase::sharedDatabase();
    ASSERT_TRUE(db);
    db->addPriceDataSet(threeBars(QStringLiteral("QUIT")), source, false, false);
    ASSERT_GE(db->priceDataSetIdForStock(Stock(QStringLiteral("QUIT")), source, false, false), 0);
    // Emits the signal without ending the application. The direct connection runs the handlers
    // before the call returns, so the next line already sees their effect.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    // The test still holds the object, so -1 shows that the database was closed, not merely
    // released.
    EXPECT_EQ(db->priceDataSetIdForStock(Stock(QStringLiteral("QUIT")), source, false, false), -1);
    UrlLoader::resetAbort();  // the quit also ended the downloads, for good
    // The closed instance has to be dropped, or the next call would hand it out again.
    PriceDatabase::resetSharedDatabase();
    const auto reopened = PriceDatabase::sharedDatabase();
    ASSERT_TRUE(reopened);
    // The set was committed before the quit, so a new connection to the same file finds it.
    EXPECT_GE(reopened->priceDataSetIdForStock(Stock(QStringLiteral("QUIT")), source, false, false), 0);
}

}  // namespace
