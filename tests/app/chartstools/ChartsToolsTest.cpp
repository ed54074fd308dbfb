/*
 * Runs the command-line tools as separate processes on chart documents written by the test, then
 * judges them by exit code, standard output and the files they leave. chartsDocument builds a
 * document through the charts controller and saves it, run starts a tool on it, and contents reads
 * back what was exported. The printed lines are tab-separated and begin with "plot" or "alert", so
 * the expected texts here pin down that format.
 */
#include "app/QVDocument.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

using Outcome = test::ProgramOutcome;

Outcome run(const char* program, const QStringList& args)
{
    return test::runProgram(QString::fromUtf8(program), args);
}

// The "(missing)" marker keeps an absent file apart from one that was written empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A document whose charts window holds the given plots (the last ones hidden where named so),
// by default over two weeks of March 2008.
QString chartsDocument(const QTemporaryDir& dir, const QString& stock,
                       const QList<std::tuple<QString, QString, bool>>& plots,
                       const CalendarDate& start = midnight(2008, 3, 3), const CalendarDate& end = midnight(2008, 3, 14))
{
    QVDocument doc;
    ChartsWindowController& c = *doc.chartsWindowController();
    // A new controller already holds one plot; without this removal it would stand before the
    // plots asked for.
    c.removePlot();
    const QColor colors[] = {QColor(20, 60, 160), QColor(220, 110, 20), QColor(40, 140, 60)};
    for (const auto& [name, expression, hidden] : plots) {
        c.addPlot();
        // The change calls act on the selected plot, which is the one just added. The colours
        // repeat after three, so indexes 0 and 3 share the first.
        c.changePlotColor(colors[c.selectedPlotIndex() % 3]);
        c.changePlotName(name);
        c.changePlotExpression(expression);
        c.changeHidePlotStatus(hidden);
    }
    c.setStockString(stock);
    c.setStartDate(start);
    c.setEndDate(end);
    const QString path = dir.filePath(QStringLiteral("charts.qvdoc"));
    // An ASSERT would not compile here, because it returns without a value; a failed write is
    // recorded and the test goes on.
    EXPECT_TRUE(doc.writeToFile(path));
    return path;
}

const QString RandomWalk = marketdata::RandomWalkDataSetFactory::DisplayName;

}  // namespace

TEST(ChartsTools, QvdocChartsPrintsThePlotsAndExportsTheTable)
{
    QTemporaryDir dir;
    const QString file = chartsDocument(dir, QStringLiteral("AAA"),
                                        {{"Close", "Close(0)", false}, {"Bad", "Close(", true}, {"Back", "Close(-4)", false}});
    const QString out = dir.filePath(QStringLiteral("chart.csv"));
    const Outcome charted = run(QVDOC_PATH, {QStringLiteral("charts"), file, QStringLiteral("--source"), RandomWalk,
                                             QStringLiteral("--export"), out});
    ASSERT_EQ(charted.exitCode, 0);
    // 3 to 14 March 2008 holds ten weekdays. Close(-4) lacks data on the first four, which leaves
    // 6 points. The hidden plot's broken expression raises no alert.
    EXPECT_EQ(charted.out, QByteArray("plot\tClose\t10\nplot\tBack\t6\n"));
    const QList<QByteArray> lines = contents(out).split('\n');
    // One header, ten days and the empty piece after the last line feed make 12.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QByteArray("Date (mm-dd-yyyy), Close, Back"));
    EXPECT_TRUE(lines[1].startsWith("03-03-2008, ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(", ")) << lines[1].toStdString();
    EXPECT_FALSE(lines[5].endsWith(", ")) << lines[5].toStdString();
    EXPECT_TRUE(lines[10].startsWith("03-14-2008, ")) << lines[10].toStdString();
    EXPECT_EQ(lines[11], QByteArray());
}

TEST(ChartsTools, QvdocChartsPrintsTheAlertsAndExportsNothingPlotted)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("chart.csv"));
    const QString twoTickers = chartsDocument(dir, QStringLiteral("AAA BBB"), {{"Close", "Close(0)", false}});
    Outcome charted = run(QVDOC_PATH, {QStringLiteral("charts"), twoTickers, QStringLiteral("--source"), RandomWalk,
                                       QStringLiteral("--export"), out});
    // An alert about the tickers does not fail the tool: it exits with 0 and still writes the
    // export, which is empty because nothing was plotted.
    ASSERT_EQ(charted.exitCode, 0);
    EXPECT_EQ(charted.out, QByteArray("alert\tWrong number of stock tickers entered.\tA single valid stock ticker must "
                                      "be entered in the stock text field.\n"));
    EXPECT_EQ(contents(out), QByteArray());

    // This saves over the same charts.qvdoc, so from here on twoTickers names the new document as
    // well.
    const QString boolean = chartsDocument(dir, QStringLiteral("AAA"), {{"Up", "GT(Close(0), Open(0))", false}});
    charted = run(QVDOC_PATH, {QStringLiteral("charts"), boolean, QStringLiteral("--source"), RandomWalk,
                               QStringLiteral("--export"), dir.filePath(QStringLiteral("missing/chart.csv"))});
    // The export goes to a folder that does not exist. That failure sets the exit code to 1 and
    // adds a second alert line after the one about the expression.
    EXPECT_EQ(charted.exitCode, 1);
    const QList<QByteArray> lines = charted.out.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("alert\tThe plot expression 'Up' has the wrong type.\tExpressions must have a floating "
                                   "point type in order to be plotted in the chart window."));
    EXPECT_TRUE(lines[1].startsWith("alert\tThe chart data could not be saved.\t")) << lines[1].toStdString();

    EXPECT_EQ(run(QVDOC_PATH, {QStringLiteral("charts"), boolean, QStringLiteral("--source"), QStringLiteral("Nowhere"),
                               QStringLiteral("--export"), out})
                  .exitCode,
              1);
    // Leaving out the source gives 64, whereas an unknown source name above gives 1.
    EXPECT_EQ(run(QVDOC_PATH, {QStringLiteral("charts"), boolean}).exitCode, 64);
}

TEST(ChartsTools, QvshotPicturesTheChartsWindowAfterPlotting)
{
    QTemporaryDir dir;
    // A whole year leaves room for the 20-day mean, which has its first value only on the
    // twentieth day.
    const QString file = chartsDocument(dir, QStringLiteral("AAA"),
                                        {{"Close", "Close(0)", false}, {"Mean", "SMA(Close(0), 20, 0)", false}},
                                        midnight(2008, 1, 2), midnight(2008, 12, 31));
    // The test only names this folder and does not create it; the tool has to.
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const Outcome shot = run(QVSHOT_PATH, {file, shots});
    ASSERT_EQ(shot.exitCode, 0) << shot.out.toStdString();
    EXPECT_TRUE(shot.out.contains("charts-window.png"));
    const QImage picture(shots + QStringLiteral("/charts-window.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.height(), 370);
}
