/*
 * Runs the command line programs as separate processes and compares their exit codes, printed text
 * and output files with what the documents should hold. Most input is made in a temporary
 * directory: a strategies file goes through "new" to become a document, which "dump" and "summary"
 * then read back. Two tests load the example document in this process instead, to look at its
 * contents or to save a changed copy for the importer.
 */
#include "app/QVDocument.h"
#include "expressions/Table.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {
using Outcome = test::ProgramOutcome;

// Dates are printed with local offsets, so the child process gets a fixed time zone; otherwise the
// expected text would depend on the machine.
Outcome run(const char* program, const QStringList& args)
{
    return test::runProgram(QString::fromUtf8(program), args, 60000,
                            {{QStringLiteral("TZ"), QStringLiteral("America/New_York")}});
}

// The source directory is a string literal supplied by the build and joined at compile time, so
// the files are found whatever the working directory is.
QString source(const char* path)
{
    return QStringLiteral(QV_SOURCE_DIR "/") + QString::fromLatin1(path);
}
}  // namespace

TEST(DocumentTools, NewWritesADocumentThatDumpShowsLineByLine)
{
    QTemporaryDir dir;
    const QString strategies = dir.filePath(QStringLiteral("s.json"));
    QFile json(strategies);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    // The input covers the awkward cases: JSON's \t puts a real tab in the comment, one strategy
    // has no rules, and the maximum purchase has a value while its limit is switched off.
    json.write(R"json({"strategies": [{"name": "Up", "rules": [
        {"signalType": "Buy", "orderType": "Limit Order", "expressionString": "gt( close(0), open(0) )",
         "commentString": "tab\there", "priceType": "Custom...", "priceExpressionString": "close(0)"}]},
        {"name": "Empty"}],
      "tradingSpecs": {"commission": 9.95, "maximumSinglePurchase": 2500.5, "isMaxPurchaseLimit": false,
                       "minimumSinglePurchase": 10, "isMinPurchaseLimit": true},
      "initialInvestment": 1234.5})json");
    // Closing flushes the buffered text to disk, which must happen before another process reads
    // the file.
    json.close();
    const QString file = dir.filePath(QStringLiteral("out.qvdoc"));
    const Outcome made = run(QVDOC_PATH, {QStringLiteral("new"), strategies, QStringLiteral("--stock-list"),
                                      QStringLiteral("Tech=AAPL, MSFT"), QStringLiteral("--stock-list"),
                                      QStringLiteral("Banks=JPM"), QStringLiteral("--start"),
                                      QStringLiteral("2004-01-02"), QStringLiteral("--end"),
                                      QStringLiteral("2005-06-30T00:00:00+02:00"), QStringLiteral("-o"), file});
    ASSERT_EQ(made.exitCode, 0);

    const Outcome dumped = run(QVDOC_PATH, {QStringLiteral("dump"), file});
    ASSERT_EQ(dumped.exitCode, 0);
    // Fields are separated by tabs, so the tab inside the comment appears as a backslash and a t.
    // The commission 9.95 comes back as 9.94999981, its nearest single-precision value. A date
    // without a time means local midnight, while midnight at +02:00 is 22:00 UTC the day before,
    // or 18:00 in New York's summer time. As no --plot was given, the document has one plot named
    // Plot with an empty expression.
    EXPECT_EQ(dumped.out.toStdString(),
              "version\t2\n"
              "strategy\tUp\t\t\n"
              "rule\tUp\t0\tBuy\tLimit Order\tgt( close(0), open(0) )\ttab\\there\tCustom...\tclose(0)\n"
              "strategy\tEmpty\t\t\n"
              "stocklist\tTech\tAAPL, MSFT\n"
              "stocklist\tBanks\tJPM\n"
              "specs\t9.94999981\t2500.5\tno\t10\tyes\n"
              "dates\t2004-01-02T00:00:00-05:00\t2005-06-29T18:00:00-04:00\n"
              "investment\t1234.5\n"
              "plot\t0\tPlot\t\t0\t0\t0\t1\tno\n");

    const Outcome summary = run(QVDOC_PATH, {QStringLiteral("summary"), file});
    ASSERT_EQ(summary.exitCode, 0);
    // Unlike the dump, the summary keeps the comment's tab as a real character. The text ends in a
    // space because the last plot's expression is empty.
    EXPECT_EQ(summary.out.toStdString(), "Up   gt( close(0), open(0) ) tab\there close(0) Empty   Plot ");
}

TEST(DocumentTools, NewTakesTheChartsWindowsPlotsInOrder)
{
    QTemporaryDir dir;
    const QString strategies = dir.filePath(QStringLiteral("s.json"));
    QFile json(strategies);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"json({"strategies": [{"name": "Up"}], "initialInvestment": 100})json");
    json.close();
    const QString file = dir.filePath(QStringLiteral("out.qvdoc"));
    // Every call writes to the same output path, with one --plot option per entry, so a caller
    // that checks for the file must first remove the one from an earlier call.
    auto make = [&](const QStringList& plots) {
        QStringList args{QStringLiteral("new"), strategies};
        for (const QString& plot : plots) args << QStringLiteral("--plot") << plot;
        return run(QVDOC_PATH, args << QStringLiteral("-o") << file);
    };
    ASSERT_EQ(make({QStringLiteral("Close=close(0)"), QStringLiteral("Mean=sma( close(0), 20, 0 )")}).exitCode, 0);
    const QList<QByteArray> lines = run(QVDOC_PATH, {QStringLiteral("dump"), file}).out.split('\n');
    QList<QByteArray> plots;
    // Only the plot lines matter here; filtering them out keeps the test independent of the other
    // lines in the dump.
    for (const QByteArray& line : lines)
        if (line.startsWith("plot\t")) plots << line;
    ASSERT_EQ(plots.size(), 2);
    EXPECT_EQ(plots[0], QByteArray("plot\t0\tClose\tclose(0)\t0\t0\t0\t1\tno"));
    // Just the beginning is compared, since the fields after it hold the colour, which the next
    // check only requires to differ from the first plot's.
    EXPECT_TRUE(plots[1].startsWith("plot\t1\tMean\tsma( close(0), 20, 0 )\t")) << plots[1].toStdString();
    EXPECT_FALSE(plots[1].contains("\t0\t0\t0\t1\t")) << "a second plot in a colour of its own";
    // A plot without a name, or with another plot's, makes no file.
    for (const QStringList& bad : {QStringList{QStringLiteral("=close(0)")},
                                   QStringList{QStringLiteral("A=close(0)"), QStringLiteral("A=open(0)")}}) {
        // The successful run above left a file here, and without this removal the existence check
        // would find that one.
        QFile::remove(file);
        EXPECT_EQ(make(bad).exitCode, 1) << bad.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST(DocumentTools, DumpReadsVersion1AndRefusesWhatIsNoDocument)
{
    const Outcome v1 = run(QVDOC_PATH, {QStringLiteral("dump"), source("tests/app/document/fixtures/doc-v1.qvdoc")});
    ASSERT_EQ(v1.exitCode, 0);
    const QList<QByteArray> lines = v1.out.split('\n');
    // Indexing past the end of a list is not allowed, so the test stops here if the dump is too
    // short.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QByteArray("version\t1"));
    EXPECT_EQ(lines[1], QByteArray("strategy\tB\t\t"));
    EXPECT_TRUE(v1.out.contains("rule\tA\t1\tHold\tMarket Close\ty\th\tCustom...\tmultiply( close(-1), 1.000000 )\n"));
    EXPECT_TRUE(v1.out.contains("plot\t0\tPlot\tclose\t0\t0\t0\t1\tno\n"));

    for (const char* command : {"dump", "summary"}) {
        // The README exists and can be read, so the refusal comes from its contents and not from a
        // missing path. The error is expected in the regular output, along with exit code 1.
        const Outcome bad = run(QVDOC_PATH, {QString::fromLatin1(command), source("README.md")});
        EXPECT_EQ(bad.exitCode, 1) << command;
        EXPECT_EQ(bad.out, QByteArray("error\tcould not open\n")) << command;
    }
    const Outcome summary = run(QVDOC_PATH, {QStringLiteral("summary"), source("tests/app/document/fixtures/doc-minimal-v2.qvdoc")});
    EXPECT_EQ(summary.out, QByteArray("Plot close"));
}

TEST(DocumentTools, TheExampleDocumentHoldsOneStrategyAndOneStockList)
{
    app::QVDocument example;
    ASSERT_TRUE(example.readFromFile(source("examples/Demo.qvdoc")));
    EXPECT_EQ(example.countOfStrategyDescriptors(), 1);
    EXPECT_EQ(example.countOfStockLists(), 1);
    EXPECT_FALSE(example.stockLists()[0]->stocks().isEmpty());
    expr::Table failures = expr::Table::failureTable();
    // Holding a strategy is not enough: its rules must also build into a trade strategy, with any
    // failures collected in the table.
    EXPECT_TRUE(example.strategyDescriptors()[0]->createTradeStrategyWithFailureTable(failures));
}

TEST(DocumentTools, QvshotDrawsTheWindowsIntoImages)
{
    QTemporaryDir dir;
    const Outcome shot = run(QVSHOT_PATH, {source("examples/Demo.qvdoc"), dir.path()});
    ASSERT_EQ(shot.exitCode, 0);
    for (const char* name : {"document-window.png", "strategy-editor.png", "preferences-window.png"}) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(shot.out.contains(path.toUtf8())) << name;
        QImage image(path);
        // A picture that is missing or cannot be decoded loads as a null image, and the size and
        // colour checks after it would then be meaningless.
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 300) << name;
        EXPECT_GT(image.height(), 200) << name;
        // Not a blank picture: more than a handful of colours.
        QSet<QRgb> colours;
        // Every seventh pixel in both directions is enough to judge. An image of 301 by 201
        // already gives 43 times 29, or 1247, samples.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << name;
    }
    EXPECT_NE(run(QVSHOT_PATH, {source("README.md"), dir.path()}).exitCode, 0);
}

#ifdef QV_MDIMPORT_PATH
TEST(DocumentTools, TheDesktopSearchImporterReadsTheSummaryTheDocumentSaved)
{
    QTemporaryDir dir;
    app::QVDocument doc;
    ASSERT_TRUE(doc.readFromFile(source("examples/Demo.qvdoc")));
    // Quotes, an ampersand and angle brackets need escaping in XML, so these notes show whether
    // the summary survives being saved and read back.
    doc.strategyDescriptors()[0]->setNotes(QStringLiteral("notes with \"quotes\" & <marks>"));
    const QString path = dir.filePath(QStringLiteral("Saved.qvdoc"));
    ASSERT_TRUE(doc.writeToFile(path));
    const Outcome imported = run(QV_MDIMPORT_PATH, {path});
    EXPECT_EQ(imported.exitCode, 0);
    // The expected text comes from the document in memory, changed notes included. It matches only
    // if saving wrote an up-to-date summary that the importer then read from the file.
    EXPECT_EQ(QString::fromUtf8(imported.out), path + u'\t' + doc.summaryText() + u'\n');
}
#endif
