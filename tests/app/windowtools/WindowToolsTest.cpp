/*
 * Starts the programs at QVDOC_PATH and QVSHOT_PATH as child processes and checks their exit
 * codes, printed output and written pictures. Each test has a fresh temporary folder that is the
 * child's home and also holds the documents, plug-in and pictures made on the way. Tests that need
 * a document first have qvdoc build one from JSON, then hand its path to a second run. Some
 * expected texts come from the app classes linked into this test, so the child's output is
 * compared with a result computed in this process.
 */
#include "app/ExpressionInfoPage.h"
#include "app/SignalsWindowController.h"
#include "expressions/SumOperator.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The result of run() with the output decoded from UTF-8, so that it compares directly with a
// QString. The exit code is -1 after a crash or a timeout.
struct Outcome {
    int exitCode;
    QString out;
};

// A run in a home folder of the test's own: its settings, price database and plug-ins.
class WindowToolsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. With an invalid folder the path would
    // be empty and the child's data folder would become /.local/share at the root.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    Outcome run(const char* program, const QStringList& args) const
    {
        QMap<QString, QString> environment = test::privateHomeEnvironment(home.path());
        // The default time zone set in this process does not reach a child, so the zone is passed
        // through the environment.
        environment.insert(QStringLiteral("TZ"), QStringLiteral("America/New_York"));
        const test::ProgramOutcome outcome = test::runProgram(QString::fromUtf8(program), args, 60000, environment);
        return {outcome.exitCode, QString::fromUtf8(outcome.out)};
    }

    // A document made with qvdoc from strategies in the qvsim form.
    QString document(const QByteArray& strategies, const QStringList& stockLists) const
    {
        const QString json = home.filePath(QStringLiteral("strategies.json"));
        QFile file(json);
        // A function that returns a value cannot use the ASSERT macros, so failures here are
        // recorded and the path is returned all the same; the caller's own checks then fail too.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(strategies);
        // Closing writes out the buffered bytes. qvdoc reads the file in another process and could
        // otherwise find it empty.
        file.close();
        const QString path = home.filePath(QStringLiteral("signals.qvdoc"));
        QStringList args{QStringLiteral("new"), json};
        // One option per list, in the order given; the signals test relies on this order, since
        // only the first list yields rows.
        for (const QString& list : stockLists) args << QStringLiteral("--stock-list") << list;
        args << QStringLiteral("-o") << path;
        EXPECT_EQ(run(QVDOC_PATH, args).exitCode, 0);
        return path;
    }

    // Puts the plug-in under the data folder that run() gives the child. The folder must exist
    // before the copy, and the chain stops at the first step that fails. The answer is also false
    // when TEST_PLUGIN_PATH is not defined, and the caller then skips its test.
    bool installTestPlugin() const
    {
#ifdef TEST_PLUGIN_PATH
        const QString folder = home.filePath(QStringLiteral(".local/share/Quorvane/PlugIns"));
        const QString target = folder + QStringLiteral("/ConformingTestPlugin.plugin");
        return QDir().mkpath(folder) && QFile::copy(QStringLiteral(TEST_PLUGIN_PATH), target) &&
               QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
        return false;
#endif
    }

    // Deleted with all its contents when the fixture is destroyed, which happens after each test.
    QTemporaryDir home;
};

// "Rising" compares only earlier days. "Same day" uses the close of day 0 for an order placed at
// the open, so its rows are expected to report future data.
const QByteArray TwoStrategies = R"json({"strategies": [
    {"name": "Rising", "rules": [{"signalType": "Buy", "orderType": "Market Open",
                                  "expressionString": "gt( close(-1), close(-10) )"}]},
    {"name": "Same day", "rules": [{"signalType": "Buy", "orderType": "Market Open",
                                    "expressionString": "gt( close(0), high(-1) )"}]}],
  "initialInvestment": 10000})json";

TEST_F(WindowToolsTest, LibraryPageIsTheLibrarysPageOfTheKeywordsKind)
{
    const Outcome sum = run(QVDOC_PATH, {QStringLiteral("library-page"), QStringLiteral("SUM")});
    ASSERT_EQ(sum.exitCode, 0);
    EXPECT_EQ(sum.out, app::ExpressionInfoPage(&expr::SumOperator::staticKind()).htmlString());
    EXPECT_TRUE(sum.out.contains(QStringLiteral("<h2>Sum</h2>")));

    const Outcome unknown = run(QVDOC_PATH, {QStringLiteral("library-page"), QStringLiteral("NoSuchKind")});
    // run() returns standard output only, so this also fixes where the error line is printed.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out, QStringLiteral("error\tunknown keyword\n"));
}

TEST_F(WindowToolsTest, LibraryPageShowsAPluginsKind)
{
    if (!installTestPlugin()) GTEST_SKIP() << "the test plug-in is not built";
    const Outcome twice = run(QVDOC_PATH, {QStringLiteral("library-page"), QStringLiteral("twice")});
    ASSERT_EQ(twice.exitCode, 0);
    for (const char* fragment :
         {"<h2>Twice</h2>", "<p>Twice(x) is x + x.</p>", "<b>Categories:</b> Plug-in.</p>",
          "<b>Keywords:</b> Twice, Foo, foo, Close.</p>",
          "<tr><td><p>1</p></td>\n<td><p>Value</p></td>\n<td><p>Float</p></td>\n<td><p>Variable</p></td>\n"
          "<td><p>All</p></td>\n<td><p>The value to double.</p></td></tr>\n",
          "<tr><td><p>Not Applicable.</p></td></tr>\n"})
        EXPECT_TRUE(twice.out.contains(QString::fromUtf8(fragment))) << fragment;
}

TEST_F(WindowToolsTest, SignalsPrintsEveryRowInTheWindowsColumnOrder)
{
    // Two strategies times the three tickers of the first list make six rows; JPM from the second
    // list must not appear.
    const QString path = document(TwoStrategies, {QStringLiteral("Tech=AAPL MSFT IBM"), QStringLiteral("Banks=JPM")});
    const Outcome made = run(QVDOC_PATH, {QStringLiteral("signals"), path, QStringLiteral("--source"),
                                          QStringLiteral("Random (fictional data)")});
    ASSERT_EQ(made.exitCode, 0);
    QStringList lines = made.out.split(u'\n');
    // The output ends with a newline, so the split leaves an empty last element. Removing it makes
    // the size equal the number of rows.
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 6) << made.out.toStdString();
    const QRegularExpression day(QStringLiteral("^[1-3]?[0-9] [A-Z][a-z]{2} [0-9]{2}$"));
    const QStringList tickers{"AAPL", "MSFT", "IBM"};
    // Row index 4, for example, has 4 % 3 = 1 and is not below 3, so it must be MSFT for "Same
    // day".
    for (int i = 0; i < 6; ++i) {
        const QStringList cells = lines[i].split(u'\t');
        ASSERT_EQ(cells.size(), 5) << lines[i].toStdString();
        EXPECT_EQ(cells[0], QStringLiteral("row"));
        EXPECT_EQ(cells[1], tickers[i % 3]);  // the first stock list only, strategy by strategy
        EXPECT_EQ(cells[2], i < 3 ? QStringLiteral("Rising") : QStringLiteral("Same day"));
        EXPECT_TRUE(day.match(cells[3]).hasMatch()) << cells[3].toStdString();
        if (i >= 3) EXPECT_EQ(cells[4], QStringLiteral("Not applicable. Strategy uses future data."));
        else EXPECT_TRUE(cells[4] == u"Hold" || cells[4].startsWith(u"Market-")) << cells[4].toStdString();
    }
}

TEST_F(WindowToolsTest, SignalsPrintsTheAlertsOnTheWay)
{
    struct Case {
        const char* what;
        QStringList stockLists;
        QString source;
        QString expected;
    };
    const QString noData =
        QStringLiteral("alert\t") + app::SignalsWindowController::NoDataTitle + QStringLiteral(
            "\tNo data sets could be created. Try changing to another data source and/or check that the tickers "
            "entered are valid.\n");
    // Each case breaks one condition only: the first has a stock list but an unknown source, the
    // second a known source but no stock list. An alert still ends with exit code 0.
    const Case cases[] = {
        {"a source without such tickers", {QStringLiteral("Tech=AAPL MSFT")}, QStringLiteral("No such source"), noData},
        {"no stock list", {}, QStringLiteral("Random (fictional data)"),
         QStringLiteral("alert\tNo stock lists have been created.\tCreate and select a stock list before running a "
                        "simulation or generating signals.\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = document(TwoStrategies, c.stockLists);
        const Outcome made = run(QVDOC_PATH, {QStringLiteral("signals"), path, QStringLiteral("--source"), c.source});
        EXPECT_EQ(made.exitCode, 0);
        EXPECT_EQ(made.out, c.expected);
    }
}

TEST_F(WindowToolsTest, QvshotSavesTheSignalsWindowAndTheLibraryWithAPage)
{
    const QString path = document(TwoStrategies, {QStringLiteral("Tech=AAPL MSFT IBM")});
    const QString shots = home.filePath(QStringLiteral("shots"));
    const Outcome made = run(QVSHOT_PATH, {path, shots});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
    for (const char* name : {"signals-window.png", "expression-library.png"}) {
        const QString file = QDir(shots).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(made.out.contains(file)) << name;
        const QImage image(file);
        // A null image means that the file is absent or cannot be decoded, and its size would say
        // nothing.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 600) << name;
        EXPECT_GE(image.height(), 350) << name;
    }
    // The signals came from the random source, which stored nothing.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".local/share/Quorvane/PricesDatabase.qvdb"))));
}

}  // namespace
