// The price database shared by two programs, as when the user runs two copies of the
// application: starts on a missing file, reads beside writes, a lock held too long, a load of
// stores and fetches, and a copy killed in the middle of a store.
#include "MarketDataTestSupport.h"
#include "VersionedSets.h"

#include "foundation/Exception.h"
#include "marketdata/PriceDatabase.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "marketdata/SQLDatabase.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>

using namespace qv;
using namespace qv::marketdata;

namespace {

// The parent looks up sets stored by its child programs under this source name, so the children
// have to store under the same one.
const QString source = QStringLiteral("Processes");

// A copy of the test program beside this one (PriceDatabaseChild.cpp).
class Child {
public:
    // Starts the program without waiting for it, so two of these made one after the other run side
    // by side. Its error output goes straight to the test's own, which leaves only standard output
    // to be collected in lines_.
    explicit Child(const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(PRICEDB_CHILD_PATH), arguments);
    }
    // An ASSERT that fails leaves the test early with the child perhaps still running. Killing it
    // here and waiting for its end means no process goes on using the database. Where a temporary
    // directory is declared before the child, the child is also gone before that directory is
    // removed.
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess& process() { return process_; }

    // Waits for a line that starts with the text; answers whether it came.
    bool waitForLine(const QString& start, int milliseconds = 30000)
    {
        QDeadlineTimer deadline(milliseconds);
        for (;;) {
            // Buffered lines are used up before the deadline and the state are looked at, so a
            // line written just before the child ended is still found. Lines passed over on the
            // way stay in lines_ for failure messages.
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                lines_ << line;
                if (line.startsWith(start)) return true;
            }
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
            // Waits in slices of 50 ms, so that the deadline and an ended child are noticed soon
            // even when no output comes.
            process_.waitForReadyRead(50);
        }
    }
    // Waits for the end; answers the exit code (-1 when it did not end normally).
    int finish(int milliseconds = 60000)
    {
        if (!process_.waitForFinished(milliseconds)) return -1;
        while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        // A last line without a line break never counts as readable by line, so whatever is left
        // is taken here.
        const QString rest = QString::fromUtf8(process_.readAll()).trimmed();
        if (!rest.isEmpty()) lines_ << rest;
        // An exit code means nothing after a crash or a signal, so such an end becomes -1 and
        // cannot pass for success.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    const QStringList& lines() const { return lines_; }
    QString joined() const { return lines_.join(QLatin1Char('\n')); }

private:
    QProcess process_;
    QStringList lines_;
};

// Opens the file through SQLDatabase directly, so SQLite judges it without PriceDatabase's own
// opening steps. SQLite answers a single "ok" when it finds nothing wrong, otherwise rows of
// problems, of which the first is returned. The answers for a failed opening or query are texts
// other than "ok", so a comparison with "ok" fails for them too.
QString integrityCheck(const QString& file)
{
    SQLDatabase raw(file);
    if (!raw.open()) return QStringLiteral("cannot open");
    const auto r = raw.performQuery(QStringLiteral("PRAGMA integrity_check"));
    if (!r || r->rowCount() == 0) return QStringLiteral("failed");
    return r->rowAtIndex(0)->stringForColumnAtIndex(0).value_or(QString());
}

// Both children get the same directory and the same 24 rounds, with the names A and B in opposite
// order, so that each knows itself and the other. They judge their rounds themselves and answer
// through the exit code; the parent then looks for files set aside.
TEST(PriceDatabaseProcesses, TwoProgramsStartingOnAMissingDatabaseBothGetIt)
{
    QTemporaryDir dir;
    constexpr int rounds = 24;
    const QString count = QString::number(rounds);
    Child a({QStringLiteral("create"), dir.path(), count, QStringLiteral("A"), QStringLiteral("B")});
    Child b({QStringLiteral("create"), dir.path(), count, QStringLiteral("B"), QStringLiteral("A")});
    EXPECT_EQ(a.finish(), 0) << a.joined().toStdString();
    EXPECT_EQ(b.finish(), 0) << b.joined().toStdString();
    // No database was taken for unreadable and moved aside.
    for (int round = 0; round < rounds; ++round)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("%1.qvdb.unreadable").arg(round)))) << round;
}

// The parent fetches in a loop while a child keeps replacing the same ticker's set. Since the
// number of bars, their volumes and their opens all depend on the version, a fetch that mixed two
// stores shows itself.
TEST(PriceDatabaseProcesses, AFetchSeesOneStateWhileAnotherProgramReplacesTheSet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.qvdb"));
    const auto db = PriceDatabase::initWithFilePath(file);
    ASSERT_TRUE(db);
    // Version 0 is there before the writer starts. A fetch that finds no set can therefore not be
    // merely early, and counts as torn.
    db->addPriceDataSet(test::versionedSet(QStringLiteral("C"), 0), source, false, false);

    Child writer({QStringLiteral("churn"), file, QStringLiteral("3000"), QStringLiteral("C")});
    int reads = 0, torn = 0, errors = 0;
    QSet<int> versions;
    QStringList firstErrors;
    QDeadlineTimer deadline(2500);
    while (!deadline.hasExpired()) {
        try {
            const auto set = db->priceDataSetForStock(Stock(QStringLiteral("C")), source, false, false);
            ++reads;
            // No set and a mixed set both become -1. Three bars, as in version 2, of which one
            // carries volume 3 would be such a mix.
            const int v = set ? test::wholeVersion(*set) : -1;
            if (v < 0) ++torn;
            else versions.insert(v);
        } catch (const Exception& e) {
            // Every failure is counted, but only the first three reasons are kept, which keeps the
            // failure message readable.
            if (errors++ < 3) firstErrors << e.reason();
        }
    }
    ASSERT_EQ(writer.finish(), 0) << writer.joined().toStdString();
    std::printf("[ reads    ] %d reads, %d torn, %d failed, %d versions\n", reads, torn, errors, int(versions.size()));
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(errors, 0) << "of " << reads << " reads: " << firstErrors.join(QLatin1Char('\n')).toStdString();
    // Without this the test could pass on reads that all saw the same version, which would say
    // nothing about reading beside a writer. At least four different versions are needed.
    EXPECT_GT(versions.size(), 3) << "the reads should have seen the writer's changes";
}

TEST(PriceDatabaseProcesses, AStoreBehindALockHeldTooLongLogsABusyDatabaseAndDeliversTheSet)
{
    PriceDatabase::resetSharedDatabase();
    // The shared database is made before the holder starts, so that only the store below meets the
    // lock and not the opening.
    ASSERT_TRUE(PriceDatabase::sharedDatabase());
    Child holder({QStringLiteral("hold"), PriceDatabase::pathToDatabase()});
    // The store must not begin before the child reports its lock, or it might get through first
    // and log nothing.
    ASSERT_TRUE(holder.waitForLine(QStringLiteral("held"))) << holder.joined().toStdString();

    // Captures from here on, so messages from setting up do not enter the count of lines below.
    test::LogCapture log;
    RandomWalkDataSetFactory walk;
    walk.setAddsDataToSharedDatabase(true);
    QString failure;
    const auto set = walk.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7),
                                                         QStringLiteral("LOCKED"), failure);
    // The end of its input is the holder's sign to let go. Waiting for its exit makes sure that
    // the lock is gone before the second store.
    holder.process().closeWriteChannel();
    EXPECT_EQ(holder.finish(), 0);

    ASSERT_TRUE(set);
    // 3 to 7 January 2005 runs from Monday to Friday, which gives five entries. The caller gets
    // them all although they could not be stored.
    EXPECT_EQ(set->numberOfEntries(), 5u);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("SQLITE_BUSY"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("database is locked"))) << lines[0].toStdString();
    // The one line has to name the lock as the cause, and not speak of a failed insertion.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("Insertion"))) << lines[0].toStdString();
    // Once the lock is free, storing works again.
    walk.createPriceDataSetForStartDate(midnight(2005, 1, 3), midnight(2005, 1, 7), QStringLiteral("LOCKED"), failure);
    // Still the one line from the first attempt: the second store logged nothing, and the id
    // looked up next shows that the set arrived.
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_GE(PriceDatabase::sharedDatabase()->priceDataSetIdForStock(Stock(QStringLiteral("LOCKED")),
                                                                      RandomWalkDataSetFactory::DisplayName, false,
                                                                      false),
              0);
    // Later tests in this program get a shared database made anew.
    PriceDatabase::resetSharedDatabase();
}

// Two copies store and fetch keys of their own and shared keys for a few seconds; afterwards
// every set is whole, each copy's own keys hold what it stored last, and nothing was reported
// that did not happen.
TEST(PriceDatabaseProcesses, TwoProgramsUnderLoadKeepEverySetWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("load.qvdb"));
    // Makes the file before either child runs, so this test is about load alone and not about two
    // programs creating a database.
    ASSERT_TRUE(PriceDatabase::initWithFilePath(file));
    const QString millis = QStringLiteral("3000");
    Child a({QStringLiteral("load"), file, millis, QStringLiteral("A"), QStringLiteral("B")});
    Child b({QStringLiteral("load"), file, millis, QStringLiteral("B"), QStringLiteral("A")});
    // Both exit codes are collected before anything is checked, so the file is examined after both
    // children have had their time to end.
    const int codeA = a.finish(), codeB = b.finish();
    // value() gives an empty string for an index outside the list, so a child that printed nothing
    // does no harm here.
    std::printf("[ load     ] %s\n[ load     ] %s\n", a.lines().value(a.lines().size() - 1).toUtf8().constData(),
                b.lines().value(b.lines().size() - 1).toUtf8().constData());
    EXPECT_EQ(codeA, 0) << a.joined().toStdString();
    EXPECT_EQ(codeB, 0) << b.joined().toStdString();

    EXPECT_EQ(integrityCheck(file), QStringLiteral("ok"));
    const auto db = PriceDatabase::initWithFilePath(file);
    ASSERT_TRUE(db);
    for (const Child* child : {&a, &b}) {
        for (const QString& line : child->lines()) {
            // A child reports the last version of each key of its own as "final", ticker and
            // version, split at single spaces. After "final X 17" the set of X must be whole and
            // of version 17, that is 18 bars.
            if (!line.startsWith(QStringLiteral("final "))) continue;
            const QStringList parts = line.split(QLatin1Char(' '));
            const auto set = db->priceDataSetForStock(Stock(parts[1]), source, false, false);
            ASSERT_TRUE(set) << line.toStdString();
            EXPECT_EQ(test::wholeVersion(*set), parts[2].toInt()) << line.toStdString();
        }
    }
    // Either child may have stored a shared key last, so its version is open; the set only has to
    // be there and be whole.
    for (int k = 0; k < 4; ++k) {
        const auto shared = db->priceDataSetForStock(Stock(QStringLiteral("S-%1").arg(k)), source, false, false);
        ASSERT_TRUE(shared);
        EXPECT_GE(test::wholeVersion(*shared), 0);
    }
}

TEST(PriceDatabaseProcesses, AProgramKilledInTheMiddleOfALargeStoreLosesOnlyThatStore)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kill.qvdb"));
    Child child({QStringLiteral("store-large"), file, QStringLiteral("200000")});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.joined().toStdString();
    // The store has begun once its pages spill into the write-ahead log.
    QDeadlineTimer deadline(60000);
    // A fresh QFileInfo is made on each turn because one object may keep an old size. A log not
    // yet there has size 0, so the loop goes on until 1048576 bytes are reached, the minute is
    // over or the child has ended.
    while (QFileInfo(file + QStringLiteral("-wal")).size() < 1024 * 1024 && !deadline.hasExpired()
           && child.process().state() == QProcess::Running)
        QThread::msleep(1);
    // A store that is already over could not be interrupted. The check also guards the kill below:
    // processId() is 0 for a process that is not running, and kill() with 0 would signal the
    // test's own process group.
    ASSERT_EQ(child.process().state(), QProcess::Running) << "the store ended before it could be interrupted";
    ::kill(static_cast<pid_t>(child.process().processId()), SIGKILL);
    // Collects the remaining output and the ended process. The result is not looked at, since a
    // killed child has no normal exit.
    child.finish();
    EXPECT_FALSE(child.lines().contains(QStringLiteral("stored")));

    // The first opening after the kill lets SQLite recover from the write-ahead log, where pages
    // of a transaction without a commit are ignored.
    EXPECT_EQ(integrityCheck(file), QStringLiteral("ok"));
    test::LogCapture log;
    const auto db = PriceDatabase::initWithFilePath(file);
    ASSERT_TRUE(db);
    // Opening after the kill must be silent: the capture starts before it, so any report of
    // trouble with the file would show here.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    const auto keep = db->priceDataSetForStock(Stock(QStringLiteral("KEEP")), source, false, false);
    ASSERT_TRUE(keep);
    EXPECT_EQ(test::wholeVersion(*keep), 5);
    const auto big = db->priceDataSetForStock(Stock(QStringLiteral("BIG")), source, false, false);
    ASSERT_TRUE(big);
    // The large store must have left no trace: BIG is back at version 3 with exactly its four
    // bars, none missing and none added.
    EXPECT_EQ(test::wholeVersion(*big), 3);
    // The file takes new sets as before.
    db->addPriceDataSet(test::versionedSet(QStringLiteral("AFTER"), 2), source, false, false);
    EXPECT_EQ(test::wholeVersion(*db->priceDataSetForStock(Stock(QStringLiteral("AFTER")), source, false, false)), 2);
}

}  // namespace
