// The small SQL wrapper over SQLite 3.
#include "marketdata/SQLDatabase.h"
#include "marketdata/SQLRowEnumerator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::marketdata;

namespace {

// The fixture is built anew for each test, so rows, indexes or dropped tables of one test never
// reach another. A test with this fixture starts from an open database whose table holds ("it's",
// 1, 1.25), ("b", 2, 2.25) and ("c", 3, 3.25).
class SQLDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = SQLDatabase::databaseWithFile(dir.filePath(QStringLiteral("t.db")));
        ASSERT_TRUE(db->open());
        ASSERT_TRUE(db->performQuery(QStringLiteral("CREATE TABLE t (name TEXT, n INTEGER, x REAL)")));
        // The first name carries a quote on purpose: it is bound as a value and so needs no
        // doubling. The fraction 0.25 is exact in binary, which lets the tests compare doubles for
        // plain equality.
        for (const auto& [name, n] : {std::pair{"it's", 1}, std::pair{"b", 2}, std::pair{"c", 3}})
            ASSERT_TRUE(db->performQuery(QStringLiteral("INSERT INTO t VALUES(?, ?, ?)"),
                                         {QString::fromUtf8(name), n, n + 0.25}));
    }
    // The directory is declared before the database because members are destroyed in reverse
    // order: the database object goes first, then the directory with its file.
    QTemporaryDir dir;
    std::unique_ptr<SQLDatabase> db;
};

TEST(SQLDatabase, QuoteDoubling)
{
    // Quotes are doubled and nothing else changes; no enclosing quotes are added. Two quotes
    // therefore become four, and an empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"}, {"it's", "it''s"}, {"''", "''''"}, {"end'", "end''"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SQLDatabase::prepareStringForQuery(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(SQLDatabase, AClosedOrNeverOpenedDatabaseAnswersNothing)
{
    // Without a file name there is nothing to open, so open() itself reports failure and a later
    // query answers with an empty optional.
    SQLDatabase never;
    EXPECT_FALSE(never.open());
    EXPECT_FALSE(never.performQuery(QStringLiteral("SELECT 1")));
    QTemporaryDir dir;
    SQLDatabase closed(dir.filePath(QStringLiteral("c.db")));
    // The same query on the same object is refused before open(), answered while open and refused
    // again after close(), so the result depends on the state of the connection and not on the
    // text.
    EXPECT_FALSE(closed.performQuery(QStringLiteral("SELECT 1")));
    ASSERT_TRUE(closed.open());
    EXPECT_TRUE(closed.performQuery(QStringLiteral("SELECT 1")));
    closed.close();
    EXPECT_FALSE(closed.performQuery(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(closed.prepareStatement(QStringLiteral("SELECT 1")));
}

TEST_F(SQLDatabaseTest, RowsByPositionAndName)
{
    // ORDER BY fixes which row has which index, so index 2 is the row named "c". The fourth column
    // has a name but holds NULL, to tell a column without a value from a column that does not
    // exist.
    const std::optional<SQLResult> r =
        db->performQuery(QStringLiteral("SELECT name, n, x, NULL AS nada FROM t ORDER BY n"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rowCount(), 3);
    EXPECT_EQ(r->columnCount(), 4);
    // Three rows have the indexes 0 to 2. An index past either end gives an empty optional, so
    // callers must test it before they dereference it.
    EXPECT_FALSE(r->rowAtIndex(3));
    EXPECT_FALSE(r->rowAtIndex(-1));
    const SQLRow last = *r->rowAtIndex(2);
    EXPECT_TRUE(last.valid());
    EXPECT_EQ(last.stringForColumn(QStringLiteral("name")), QStringLiteral("c"));
    // An integer column can also be read as text: the stored 3 comes back as "3" here and as a
    // number in the next check.
    EXPECT_EQ(last.stringForColumnAtIndex(1), QStringLiteral("3"));
    EXPECT_EQ(last.int64ForColumn(QStringLiteral("n")), 3);
    EXPECT_EQ(last.doubleForColumn(QStringLiteral("x")), 3.25);
    EXPECT_EQ(last.nameOfColumnAtIndex(2), QStringLiteral("x"));
    EXPECT_FALSE(last.nameOfColumnAtIndex(4));
    EXPECT_FALSE(last.stringForColumnAtIndex(-1));
    // An unknown column and a NULL value both read as an empty optional, so a caller can't tell
    // them apart this way. Only description() spells the NULL out, as "(null)".
    EXPECT_FALSE(last.stringForColumn(QStringLiteral("missing")));
    EXPECT_FALSE(last.stringForColumn(QStringLiteral("nada")));
    EXPECT_EQ(last.description(), QStringLiteral("c | 3 | 3.25 | (null)"));
    // A default-made row belongs to no result. It must answer every lookup tried here with
    // nothing, and valid() is how a caller recognizes it.
    EXPECT_FALSE(SQLRow().valid());
    EXPECT_FALSE(SQLRow().stringForColumnAtIndex(0));

    // Rows and their views keep the table alive after the result is gone.
    std::optional<SQLRow> first;
    {
        const std::optional<SQLResult> again = db->performQuery(QStringLiteral("SELECT name FROM t ORDER BY n"));
        first = again->rowAtIndex(0);
    }
    const std::optional<QUtf8StringView> view = first->stringForColumnNoCopy(QStringLiteral("name"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->toString(), QStringLiteral("it's"));

    // The enumerator hands out one row per call and then an empty optional, which is what ends the
    // loop below.
    SQLRowEnumerator rows = r->rowEnumerator();
    QStringList names;
    while (const std::optional<SQLRow> row = rows.nextObject()) names << *row->stringForColumn(QStringLiteral("name"));
    EXPECT_EQ(names, QStringList({"it's", "b", "c"}));
}

TEST_F(SQLDatabaseTest, StatementsWithoutRowsAndFailedStatements)
{
    // A query that matches nothing has still succeeded: the optional is filled and holds a result
    // of zero rows. An empty optional means failure, so the two cases must not be mixed up.
    const std::optional<SQLResult> none = db->performQuery(QStringLiteral("SELECT * FROM t WHERE name=?"), {"zz"});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rowCount(), 0);
    EXPECT_FALSE(db->performQuery(QStringLiteral("SELECT * FROM missing")));
    EXPECT_NE(db->lastErrorCode(), 0);
    // SQLite itself would treat the unbound parameter as NULL and quietly match no row. The
    // wrapper turns the missing value into a failure instead.
    EXPECT_FALSE(db->performQuery(QStringLiteral("SELECT * FROM t WHERE n=?")));  // a parameter left unbound
    EXPECT_FALSE(db->performQueryWithFormat(QString(), 1));

    // A second statement in the text is refused, not run.
    EXPECT_FALSE(db->performQuery(QStringLiteral("SELECT 1; DROP TABLE t")));
    // The count is still the three rows from SetUp, which proves that neither half of the refused
    // text touched the table.
    EXPECT_EQ(db->performQuery(QStringLiteral("SELECT COUNT(*) AS c FROM t"))->rowAtIndex(0)->int64ForColumn(
                  QStringLiteral("c")),
              3);

    // Values travel as parameters, so a quote or a statement inside a text is just text.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    ASSERT_TRUE(db->performQueryWithFormat(QStringLiteral("INSERT INTO t VALUES(?, ?, ?)"), hostile, 4, 4.5));
    const auto found = db->performQueryWithFormat(QStringLiteral("SELECT n FROM t WHERE name=?"), hostile);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rowAtIndex(0)->int64ForColumn(QStringLiteral("n")), 4);

    // One prepared statement serves many rows. Parameters count from 1, as in SQLite, and new
    // values can be bound straight after execute() with no reset by the caller. The loop stores n
    // as 10, 11 and 12 with x as 5, 5.5 and 6.
    std::unique_ptr<SQLStatement> insert = db->prepareStatement(QStringLiteral("INSERT INTO t VALUES(?, ?, ?)"));
    ASSERT_TRUE(insert);
    for (int i = 10; i < 13; ++i) {
        insert->bindText(1, QByteArrayLiteral("bulk"));
        insert->bindInt64(2, i);
        insert->bindDouble(3, i * 0.5);
        EXPECT_TRUE(insert->execute());
    }
    EXPECT_EQ(db->performQuery(QStringLiteral("SELECT n FROM t WHERE name='bulk'"))->rowCount(), 3);
    // SQLite looks up table names while it prepares a statement, so an unknown table already fails
    // here and no statement object is handed out.
    EXPECT_FALSE(db->prepareStatement(QStringLiteral("INSERT INTO missing VALUES(1)")));
}

// A failure names SQLite's code and message, for the step that failed and for a statement run
// many times alike.
TEST_F(SQLDatabaseTest, AFailureKeepsSQLitesCodeAndMessage)
{
    // The index can be created because the three names differ; from then on a second "b" or "c"
    // breaks it.
    ASSERT_TRUE(db->performQuery(QStringLiteral("CREATE UNIQUE INDEX byName ON t (name)")));
    EXPECT_FALSE(db->performQuery(QStringLiteral("INSERT INTO t VALUES('b', 9, 9)")));
    // SQLite keeps the primary code in the low byte of the extended one: 2067 is 8 * 256 + 19, and
    // 19 is SQLITE_CONSTRAINT. The description names the primary code and puts the extended number
    // in brackets.
    EXPECT_EQ(db->lastErrorCode(), 19);
    EXPECT_EQ(db->lastExtendedErrorCode(), 2067);
    EXPECT_EQ(db->lastErrorDescription(), QStringLiteral("SQLITE_CONSTRAINT (2067), UNIQUE constraint failed: t.name"));

    std::unique_ptr<SQLStatement> insert = db->prepareStatement(QStringLiteral("INSERT INTO t VALUES(?, 1, 1)"));
    ASSERT_TRUE(insert);
    insert->bindText(1, QByteArrayLiteral("c"));
    EXPECT_FALSE(insert->execute());
    EXPECT_EQ(db->lastErrorDescription(), QStringLiteral("SQLITE_CONSTRAINT (2067), UNIQUE constraint failed: t.name"));
    // A failed run does not spoil the statement: with a new value bound it runs again. Its success
    // also clears the code and message of the failure before it.
    insert->bindText(1, QByteArrayLiteral("new"));
    EXPECT_TRUE(insert->execute());
    EXPECT_EQ(db->lastErrorCode(), 0);
    EXPECT_TRUE(db->lastErrorMessage().isEmpty());

    EXPECT_FALSE(db->performQuery(QStringLiteral("SELECT * FROM missing")));
    EXPECT_EQ(db->lastErrorDescription(), QStringLiteral("SQLITE_ERROR (1), no such table: missing"));
    EXPECT_EQ(SQLDatabase::resultCodeName(5), QStringLiteral("SQLITE_BUSY"));
    // The name comes from the primary code alone: 517 is 2 * 256 + 5, so it is named like 5.
    EXPECT_EQ(SQLDatabase::resultCodeName(517), QStringLiteral("SQLITE_BUSY"));
    EXPECT_EQ(SQLDatabase::resultCodeName(26), QStringLiteral("SQLITE_NOTADB"));
}

// Opened for reading, a file is read and refuses every write; a name with the characters a file
// address gives meaning to is still the file's own.
TEST(SQLDatabaseReadOnly, ReadsAndRefusesWrites)
{
    QTemporaryDir dir;
    // In a file address "#" would start a fragment, "?" a query, and "%3F" would be decoded to
    // "?". Any of these read that way would lead to another file than the one the writer made.
    const QString file = dir.filePath(QStringLiteral("odd #name?%3F.db"));
    {
        SQLDatabase writer(file);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.performQuery(QStringLiteral("CREATE TABLE t (n INTEGER)")));
        ASSERT_TRUE(writer.performQuery(QStringLiteral("INSERT INTO t VALUES(7)")));
        EXPECT_FALSE(writer.isReadOnly());
    }
    // Both ways of opening for reading must give the same answers: the stored 7 is read, and the
    // insert fails with 8, which is SQLITE_READONLY.
    for (bool immutable : {false, true}) {
        SQLDatabase reader(file);
        ASSERT_TRUE(reader.openReadOnly(immutable)) << immutable;
        EXPECT_TRUE(reader.isReadOnly());
        const auto r = reader.performQuery(QStringLiteral("SELECT n FROM t"));
        ASSERT_TRUE(r) << reader.lastErrorDescription().toStdString();
        EXPECT_EQ(r->rowAtIndex(0)->int64ForColumnAtIndex(0), 7);
        EXPECT_FALSE(reader.performQuery(QStringLiteral("INSERT INTO t VALUES(8)")));
        EXPECT_EQ(reader.lastErrorCode(), 8) << reader.lastErrorDescription().toStdString();
    }
    // Opening for reading must not create the file, so a missing one is a failure and not an empty
    // database.
    EXPECT_FALSE(SQLDatabase(dir.filePath(QStringLiteral("missing.db"))).openReadOnly(false));
}

}  // namespace
