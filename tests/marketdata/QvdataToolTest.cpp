// The qvdata tool, run as a separate program in a home folder of its own.
#include "LocalHttpServer.h"
#include "MarketDataTestSupport.h"

#include "marketdata/FileDataSetFactory.h"
#include "marketdata/SQLDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::marketdata;

namespace {

// Runs the built qvdata program as a child process and checks its exit code, its tab-separated
// output lines and what it leaves on disk. A test first writes a settings file, then starts the
// tool with a command line, then compares the lines it printed and often the rows in its SQLite
// database. Settings, database and price files all live under one temporary home folder, so runs
// within a test see each other's data while separate tests share nothing. Settings must be written
// before the run that should read them.
class QvdataTool : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tool is not started without a
    // valid home folder.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Writes the tool's user defaults, where the settings of the application live.
    void setDefaults(const QString& lines)
    {
        // This path has to agree with the XDG_CONFIG_HOME that run() sets, or the tool would start
        // with its built-in defaults.
        const QString folder = home.filePath(QStringLiteral(".config/Quorvane"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Quorvane.conf"));
        // Truncating makes each call replace the whole file: a key set by an earlier call and not
        // repeated is back at its default for the next run.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keys under [General] are the ones QSettings reads without a group name.
        file.write(("[General]\n" + lines).toUtf8());
    }

    struct Run {
        // Stays -1 when the tool did not start, was killed after the timeout or crashed, a value
        // that no test expects as an exit code.
        int exitCode = -1;
        QStringList lines;
        QString errors;
    };
    // With a setup script, the tool runs in a mount namespace of its own that the script set up.
    Run run(const QStringList& arguments, const QString& mountSetup = QString())
    {
        QProcess process;
        // Starting from the inherited environment keeps things such as library paths; only the
        // variables that decide where files go, and the time zone, are replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        // A fixed zone keeps the calendar dates in the output independent of the machine that runs
        // the tests.
        env.insert(QStringLiteral("TZ"), QStringLiteral("America/New_York"));
        process.setProcessEnvironment(env);
        if (mountSetup.isEmpty()) {
            process.start(QStringLiteral(QVDATA_PATH), arguments);
        } else {
            // The list holds the program to start first and its arguments after it, so it is split
            // the way QProcess wants it.
            const QStringList command = qv::test::PrivateMounts::command(mountSetup, QStringLiteral(QVDATA_PATH), arguments);
            process.start(command.first(), command.mid(1));
        }
        Run r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            // Waiting again after the kill lets the child end before the QProcess object is
            // destroyed. The result then keeps its -1 and has no output.
            process.waitForFinished();
            return r;
        }
        // exitCode() means something only after a normal exit, so a crash is mapped to -1.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Skipping empty parts drops the empty string after the last newline; otherwise every
        // count of lines would be one too high.
        r.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.errors = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Follows from the XDG_DATA_HOME set in run(); the two must change together.
    QString databaseFolder() const { return home.filePath(QStringLiteral(".local/share/Quorvane")); }
    QString databaseFile() const { return databaseFolder() + QStringLiteral("/PricesDatabase.qvdb"); }

    // Reads the database directly, not through the tool, and gives one text per stored set, such
    // as "Random (fictional data) | AAA | 2005-01-03 | 2005-01-14 | 10", where the last value is
    // the number of bars. Sorting by ticker makes the result independent of the order of storing.
    // If the file cannot be opened or queried, the one entry names the cause, which then shows up
    // in a failed comparison.
    QStringList storedSets()
    {
        SQLDatabase db(databaseFile());
        if (!db.open()) return {QStringLiteral("no database")};
        const auto r = db.performQuery(QStringLiteral(
            "SELECT dataSource, stockSymbol, startDate, endDate, "
            "(SELECT COUNT(*) FROM PriceDataEntries WHERE priceDataSet = s.id) AS bars "
            "FROM PriceDataSets s ORDER BY stockSymbol"));
        if (!r) return {QStringLiteral("no tables")};
        QStringList out;
        for (int i = 0; i < r->rowCount(); ++i) out << r->rowAtIndex(i)->description();
        return out;
    }

    static QStringList withPrefix(const QStringList& lines, const QString& prefix)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(prefix)) out << l;
        return out;
    }

    // Removed with everything in it when the fixture is destroyed; googletest makes a new fixture
    // for each test.
    QTemporaryDir home;
    // 3 January 2005 is a Monday and 14 January a Friday, so the period holds ten weekdays: the 10
    // in the expected set lines. Tests append --bars and the tickers.
    const QStringList fetch = {"fetch", "--source", "Random (fictional data)", "--start", "2005-01-03",
                               "--end", "2005-01-14"};
};

// Stores two generated sets, alters one price behind the tool's back and fetches again with
// behaviour 3, which reads the database alone. The altered price in the second output proves where
// the bars came from.
TEST_F(QvdataTool, FetchesRandomWalksStoresThemAndReadsThemBack)
{
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=2\n"));
    const Run first = run(fetch + QStringList{"--bars", "AAA", "BBB"});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_EQ(withPrefix(first.lines, QStringLiteral("set")).size(), 2);
    const QStringList head = first.lines.mid(0, 5);
    // One of two sets done gives progress 50. The fifth line is the first bar, whose prices are
    // random, so it is compared with itself and only has to be present; its form is checked below.
    EXPECT_EQ(head, QStringList({"begin", "progress\t50", "finish", "set\tAAA\t10\t2005-01-03\t2005-01-14",
                                 head.value(4)}));
    EXPECT_TRUE(first.lines.contains(QStringLiteral("set\tBBB\t10\t2005-01-03\t2005-01-14")));
    const QStringList bars = withPrefix(first.lines, QStringLiteral("bar\t"));
    // Two sets of ten bars each.
    ASSERT_EQ(bars.size(), 20);
    EXPECT_TRUE(bars.first().startsWith(QStringLiteral("bar\t2005-01-03\t")));
    // The fields are the word bar, the date, open, high, low, close and volume, which puts the
    // close at index 5.
    EXPECT_EQ(bars.first().split(QLatin1Char('\t')).size(), 7);

    EXPECT_EQ(storedSets(), QStringList({"Random (fictional data) | AAA | 2005-01-03 | 2005-01-14 | 10",
                                         "Random (fictional data) | BBB | 2005-01-03 | 2005-01-14 | 10"}));

    // Change one stored price: only a read from the database can bring it back.
    {
        SQLDatabase db(home.filePath(QStringLiteral(".local/share/Quorvane/PricesDatabase.qvdb")));
        ASSERT_TRUE(db.open());
        // The lowest entry id of AAA belongs to its first bar, which is also the first bar
        // printed. The block closes this connection before the tool opens the file again.
        ASSERT_TRUE(db.performQuery(QStringLiteral(
            "UPDATE PriceDataEntries SET closePrice = 123.5 WHERE id = (SELECT MIN(e.id) FROM PriceDataEntries e "
            "JOIN PriceDataSets s ON e.priceDataSet = s.id WHERE s.stockSymbol = 'AAA')")));
    }
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=3\n"));
    const Run second = run(fetch + QStringList{"--bars", "AAA", "BBB"});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    const QStringList again = withPrefix(second.lines, QStringLiteral("bar\t"));
    ASSERT_EQ(again.size(), 20);
    EXPECT_EQ(again.first().split(QLatin1Char('\t')).value(5), QStringLiteral("123.5"));
    // The other 19 bars must come back with exactly the text of the first run, so storing loses no
    // digits that are printed.
    EXPECT_EQ(again.mid(1), bars.mid(1));
}

// Separates the two kinds of failure: exit code 1 when a valid request yields no set at all, 2
// when the settings or arguments are refused.
TEST_F(QvdataTool, ReportsFailuresAndRefusesBadArguments)
{
    setDefaults(QStringLiteral("DataRetrievalBehaviorKey=3\n"));
    // Nothing has been stored yet, and behaviour 3 does not turn to the source, so even the random
    // source delivers nothing.
    const Run empty = run(fetch + QStringList{"AAA"});
    EXPECT_EQ(empty.exitCode, 1);
    ASSERT_EQ(empty.lines.size(), 3);
    EXPECT_EQ(empty.lines[0], QStringLiteral("begin"));
    EXPECT_EQ(empty.lines[1], QStringLiteral("fail\tAAA\tNo data could be retrieved for 'AAA'."));
    EXPECT_EQ(empty.lines[2], QStringLiteral("failed\tNo data sets could be created. Try changing to another data "
                                             "source and/or check that the tickers entered are valid."));

    // The arguments are the same valid ones as above; only the setting is out of range.
    setDefaults(QStringLiteral("DataRetrievalBehaviorKey=9\n"));
    EXPECT_EQ(run(fetch + QStringList{"AAA"}).exitCode, 2);
    // In turn: no end date, a month 13, no ticker, and an unknown command.
    EXPECT_EQ(run({"fetch", "--start", "2005-01-03", "AAA"}).exitCode, 2);
    EXPECT_EQ(run({"fetch", "--start", "2005-13-03", "--end", "2005-01-04", "AAA"}).exitCode, 2);
    EXPECT_EQ(run({"fetch", "--start", "2005-01-03", "--end", "2005-01-04"}).exitCode, 2);
    EXPECT_EQ(run({"other"}).exitCode, 2);
}

// A settings file holds text: what a run wrote must read the same in the next one.
TEST_F(QvdataTool, SettingsReadTheSameAfterARestart)
{
    // This is 2 to the power of 32. Cut to 32 bits it would become 0, a valid behaviour, and the
    // run would wrongly succeed.
    setDefaults(QStringLiteral("DataRetrievalBehaviorKey=4294967296\n"));
    const Run outOfRange = run(fetch + QStringList{"AAA"});
    EXPECT_EQ(outOfRange.exitCode, 2);
    EXPECT_TRUE(outOfRange.errors.contains(QStringLiteral("InvalidState"))) << outOfRange.errors.toStdString();

    // A boolean written by the preferences: storing is on.
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=true\nDataRetrievalBehaviorKey=2\n"));
    ASSERT_EQ(run(fetch + QStringList{"BBB"}).exitCode, 0);
    EXPECT_TRUE(storedSets().contains(QStringLiteral("Random (fictional data) | BBB | 2005-01-03 | 2005-01-14 | 10")));
}

TEST_F(QvdataTool, EveryRunWalksAnew)
{
    // Storing is off, so the second run cannot be served from what the first one generated.
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=0\nDataRetrievalBehaviorKey=2\n"));
    const Run first = run(fetch + QStringList{"--bars", "AAA"});
    const Run second = run(fetch + QStringList{"--bars", "AAA"});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(withPrefix(first.lines, QStringLiteral("bar\t")).size(), 10);
    // A generator started from a fixed seed would give equal lists here.
    EXPECT_NE(withPrefix(first.lines, QStringLiteral("bar\t")), withPrefix(second.lines, QStringLiteral("bar\t")));
}

// The sets cached in a folder the user can no longer write are still read; a new set is
// delivered, and the store that cannot be made is logged.
TEST_F(QvdataTool, ACacheInAReadOnlyFolderIsStillRead)
{
    if (const QString why = qv::test::PrivateMounts::unavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=2\n"));
    const Run stored = run(fetch + QStringList{"--bars", "AAA", "BBB"});
    ASSERT_EQ(stored.exitCode, 0) << stored.errors.toStdString();
    const QStringList before = storedSets();
    ASSERT_EQ(before.size(), 2);

    const QString readOnly = qv::test::PrivateMounts::readOnly(databaseFolder());
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=3\n"));
    // Behaviour 3 leaves the database as the only place the bars can come from; newly generated
    // walks would not match the first run.
    const Run cached = run(fetch + QStringList{"--bars", "AAA", "BBB"}, readOnly);
    EXPECT_EQ(cached.exitCode, 0) << cached.errors.toStdString();
    EXPECT_EQ(withPrefix(cached.lines, QStringLiteral("bar\t")), withPrefix(stored.lines, QStringLiteral("bar\t")));

    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=0\n"));
    // Behaviour 0 looks in the database first: AAA is there, while CCC has to come from the source
    // and then cannot be stored.
    const Run fresh = run(fetch + QStringList{"AAA", "CCC"}, readOnly);
    EXPECT_EQ(fresh.exitCode, 0) << fresh.errors.toStdString();
    EXPECT_TRUE(fresh.lines.contains(QStringLiteral("set\tCCC\t10\t2005-01-03\t2005-01-14")));
    EXPECT_TRUE(fresh.errors.contains(QStringLiteral("SQLITE_READONLY"))) << fresh.errors.toStdString();
    // The mount applies only to the tool's own namespace, so this process still reads the folder
    // in the usual way.
    EXPECT_EQ(storedSets(), before);
    // The database must be the only file: a read-only cache is not treated as damaged and moved
    // aside, and no journal is left behind.
    EXPECT_EQ(QDir(databaseFolder()).entryList(QDir::Files), QStringList({"PricesDatabase.qvdb"}));
}

// A database that cannot even be made counts as a cache without the set: the source is asked.
TEST_F(QvdataTool, AFullDiskAtTheFirstStartStillDeliversTheSets)
{
    if (const QString why = qv::test::PrivateMounts::unavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString data = home.filePath(QStringLiteral(".local/share"));
    // The folder is made beforehand so that it exists when the setup script works on it.
    ASSERT_TRUE(QDir().mkpath(data));
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=0\n"));
    const Run full = run(fetch + QStringList{"AAA", "BBB"}, qv::test::PrivateMounts::fullDisk(data));
    EXPECT_EQ(full.exitCode, 0) << full.errors.toStdString();
    EXPECT_EQ(withPrefix(full.lines, QStringLiteral("set\t")),
              QStringList({"set\tAAA\t10\t2005-01-03\t2005-01-14", "set\tBBB\t10\t2005-01-03\t2005-01-14"}));
    // SQLite's own message for a full disk, which shows that storing was really tried and failed.
    EXPECT_TRUE(full.errors.contains(QStringLiteral("database or disk is full"))) << full.errors.toStdString();
}

// Damaged bars are no cached set: the file is moved aside and the source asked.
TEST_F(QvdataTool, ADamagedCacheIsMovedAsideAndTheSourceAsked)
{
    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=2\n"));
    ASSERT_EQ(run(fetch + QStringList{"AAA"}).exitCode, 0);
    int pageSize = 0, entriesPage = 0;
    {
        SQLDatabase db(databaseFile());
        ASSERT_TRUE(db.open());
        // The root page of the bars table is looked up, not assumed, since it depends on how the
        // schema was created. The connection closes at the end of the block, before the file is
        // overwritten.
        pageSize = int(*db.performQuery(QStringLiteral("PRAGMA page_size"))->rowAtIndex(0)->int64ForColumn(QStringLiteral("page_size")));
        entriesPage = int(*db.performQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'PriceDataEntries'"))
                               ->rowAtIndex(0)->int64ForColumn(QStringLiteral("rootpage")));
    }
    {
        QFile file(databaseFile());
        // ReadWrite keeps the rest of the file; WriteOnly alone would empty it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page 3 with pages of 4096 bytes starts at byte 8192.
        // Only this page is overwritten: the file header and the schema on page 1 stay intact, and
        // the damage appears when the bars are read.
        ASSERT_TRUE(file.seek(qint64(entriesPage - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xff'));
    }

    setDefaults(QStringLiteral("AddNewDataToDatabaseKey=1\nDataRetrievalBehaviorKey=0\n"));
    const Run after = run(fetch + QStringList{"AAA"});
    EXPECT_EQ(after.exitCode, 0) << after.errors.toStdString();
    EXPECT_EQ(withPrefix(after.lines, QStringLiteral("set\t")), QStringList({"set\tAAA\t10\t2005-01-03\t2005-01-14"}));
    EXPECT_TRUE(QFileInfo::exists(databaseFile() + QStringLiteral(".unreadable")));
    // The row comes from a newly made database under the usual name, so the set fetched from the
    // source was stored again.
    EXPECT_EQ(storedSets(), QStringList({"Random (fictional data) | AAA | 2005-01-03 | 2005-01-14 | 10"}));
}

TEST_F(QvdataTool, ListsTheRegisteredSourcesInOrderWithTheirAdjustmentAnswers)
{
    const Run sources = run({"sources"});
    ASSERT_EQ(sources.exitCode, 0) << sources.errors.toStdString();
    // The whole list is compared, so a missing, extra or moved source fails. The text after the
    // word source is the exact name that --source accepts and that is stored with a set.
    EXPECT_EQ(sources.lines, QStringList({"source\tRandom (fictional data)\tno\tno\tno",
                                          "source\tYahoo! (https://quotes.quorvane.example)\tno\tno\tyes",
                                          "source\tOANDA (foreign exchange rates, https://rates.quorvane.example)\tno\tno\tno",
                                          "source\tComma Separated Values (CSV) Files\tyes\tyes\tyes"}));
}

// The quotes service and the price-file folder come from the settings file, as in the
// application; the application's defaults fill in the rest (the quotes source, database first,
// storing on, adjusted for both).
TEST_F(QvdataTool, EachSourceTakesItsSettingsFromTheDefaultsFile)
{
    qv::test::LocalHttpServer server;
    // The rows come newest first, while the tool prints the bars oldest first. On 4 January the
    // adjusted close is half the close, which gives a factor of 0.5 for that day; on 3 January
    // both are equal and nothing changes.
    server.answerEverything("Date,Open,High,Low,Close,Volume,Adj Close\n"
                            "4-Jan-05,12.30,12.60,12.20,12.50,1200000,6.25\n"
                            "3-Jan-05,12.00,12.40,11.90,12.30,1000000,12.30\n");
    const QString csv = home.filePath(QStringLiteral("prices"));
    ASSERT_TRUE(QDir().mkpath(csv));
    {
        QFile file(csv + QStringLiteral("/ABC__SPLITUNADJ__DIVADJ.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only 4 January is in the file, so the set delivered later starts on that day although
        // the period asked for begins on the 3rd.
        file.write("2005-01-04,1,2,0.5,1.5,100\n");
    }
    setDefaults(QStringLiteral("QuotesServiceBaseAddressKey=") + server.baseAddress()
                + QStringLiteral("\nFileDataSetFactoryRootDirectoryKey=") + csv + QStringLiteral("\n"));
    const QStringList period = {"--start", "2005-01-03", "--end", "2005-01-04", "--bars"};

    // No --source is given, so the default quotes source is used.
    const Run quotes = run(QStringList{"fetch"} + period + QStringList{"ABC"});
    ASSERT_EQ(quotes.exitCode, 0) << quotes.errors.toStdString();
    // With the factor 6.25 / 12.50 = 0.5, the open 12.30 becomes 6.15, and the volume is divided
    // by it: 1200000 / 0.5 = 2400000.
    EXPECT_EQ(withPrefix(quotes.lines, QStringLiteral("bar\t")),
              QStringList({"bar\t2005-01-03\t12\t12.4\t11.9\t12.3\t1000000",
                           "bar\t2005-01-04\t6.15\t6.3\t6.1\t6.25\t2400000"}));
    // Exactly one request is expected. January goes out as month 0, while the days keep two
    // digits.
    EXPECT_EQ(server.targets(),
              QList<QByteArray>({"/table.csv?s=ABC&a=0&b=03&c=2005&d=0&e=04&f=2005&g=d&q=q&y=0&z=ABC&x=.csv"}));
    EXPECT_EQ(storedSets(), QStringList({"Yahoo! (https://quotes.quorvane.example) | ABC | 2005-01-03 | 2005-01-04 | 2"}));

    // The file source alone, adjusted for dividends only: its own texts, nothing stored.
    setDefaults(QStringLiteral("FileDataSetFactoryRootDirectoryKey=") + csv + QStringLiteral("\nDataAdjustmentOptionKey=2\n"));
    const QStringList direct = {"fetch", "--source", "Comma Separated Values (CSV) Files", "--direct"};
    // XYZ has no price file and gets a fail line, but the exit code is 0 because ABC was
    // delivered.
    const Run files = run(direct + period + QStringList{"ABC", "XYZ"});
    ASSERT_EQ(files.exitCode, 0) << files.errors.toStdString();
    // The text is taken from the factory itself, so a change of its wording does not break this
    // test.
    EXPECT_EQ(withPrefix(files.lines, QStringLiteral("fail\t")),
              QStringList{"fail\tXYZ\t" + FileDataSetFactory::notRetrievedText(QStringLiteral("XYZ"))});
    EXPECT_EQ(files.lines.mid(files.lines.size() - 3),
              QStringList({"finish", "set\tABC\t1\t2005-01-04\t2005-01-04", "bar\t2005-01-04\t1\t2\t0.5\t1.5\t100"}));
    // Still only the set from the quotes run above.
    EXPECT_EQ(storedSets().size(), 1);

    // --direct needs a source named on the command line, and the name must be a registered one;
    // both runs are refused with 2.
    EXPECT_EQ(run(QStringList{"fetch", "--direct"} + period + QStringList{"ABC"}).exitCode, 2);
    EXPECT_EQ(run(QStringList{"fetch", "--source", "Gone plug-in", "--direct"} + period + QStringList{"ABC"}).exitCode,
              2);
}

}  // namespace
