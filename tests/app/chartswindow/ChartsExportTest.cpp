// The table of the last plotting: the file through the save sheet, the clipboard through Copy.
#include "ChartsTestSupport.h"
#include "tests/common/TestSupport.h"
#include "foundation/UserDefaults.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using qv::test::ChartsFixture;

namespace {

// The marker text tells a file that was never written from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes through the save sheet's end as an OK would.
QByteArray exported(ChartsWindowController& charts, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("chart.csv"));
    charts.chartDataSavePanelDidEnd(true, path);
    return contents(path);
}

QString copied(ChartsWindowController& charts)
{
    // The marker shows that copy() really replaced the clipboard: an empty result cannot be
    // confused with a copy that did nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("(before)"));
    charts.copy();
    return QGuiApplication::clipboard()->text();
}

}  // namespace

TEST(ChartsExport, NothingPlottedExportsAnEmptyText)
{
    ChartsFixture f;
    QTemporaryDir folder;
    EXPECT_EQ(exported(f.charts, folder), QByteArray());
    EXPECT_EQ(copied(f.charts), QString());
    // No plot visible in the last successful plotting: empty too, no header.
    f.plots({{"A", "Close("}});
    // Once hidden, the invalid expression is no longer checked, so the plotting succeeds with no
    // plot at all.
    f.charts.changeHidePlotStatus(true);
    ASSERT_TRUE(f.plot());
    EXPECT_EQ(f.sheets(), QStringList());
    EXPECT_EQ(exported(f.charts, folder), QByteArray());
}

TEST(ChartsExport, EveryDayIsALineAndEachPlotAColumnFromItsFirstDay)
{
    ChartsFixture f(10);
    // The closes run from 10 to 19. Back starts on the fifth day with 10 / 4 = 2.5 and ends with
    // 15 / 4 = 3.75; the four days before it keep their separator with nothing after it.
    f.plots({{"Close", "Close(0)"}, {"Back", "Divide(Close(-4), 4)"}});
    ASSERT_TRUE(f.plot());
    QTemporaryDir folder;
    const QByteArray file = exported(f.charts, folder);
    const QByteArray expected =
        "Date (mm-dd-yyyy), Close, Back\n"
        "03-03-2008, 10, \n"
        "03-04-2008, 11, \n"
        "03-05-2008, 12, \n"
        "03-06-2008, 13, \n"
        "03-07-2008, 14, 2.5\n"
        "03-10-2008, 15, 2.75\n"
        "03-11-2008, 16, 3\n"
        "03-12-2008, 17, 3.25\n"
        "03-13-2008, 18, 3.5\n"
        "03-14-2008, 19, 3.75\n";
    EXPECT_EQ(file, expected);
    // The clipboard holds the same table with a tab for every ", ".
    EXPECT_EQ(copied(f.charts), QString::fromUtf8(expected).replace(QStringLiteral(", "), QStringLiteral("\t")));

    // Hiding a plot after the plotting takes it out of the table at once.
    f.charts.changeSelectedPlot(0);
    // There is no new plotting between this and the export: the table is built from the stored
    // points and the plots' present hidden state.
    f.charts.changeHidePlotStatus(true);
    const QList<QByteArray> lines = exported(f.charts, folder).split('\n');
    EXPECT_EQ(lines.size(), 12);  // eleven lines, each ending with a line feed
    EXPECT_EQ(lines[0], QByteArray("Date (mm-dd-yyyy), Back"));
    EXPECT_EQ(lines[1], QByteArray("03-03-2008, "));
    EXPECT_EQ(lines[5], QByteArray("03-07-2008, 2.5"));
    EXPECT_EQ(lines[11], QByteArray());
    // A plot shown or added since has no points: its column stays empty.
    f.charts.addPlot();
    // The new plot adds one more separator to the line but no value.
    EXPECT_EQ(exported(f.charts, folder).split('\n')[5], QByteArray("03-07-2008, 2.5, "));
}

// Quotes inside a field are doubled and the whole field is quoted. A tab calls for quotes in the
// file too, although only the clipboard uses it as separator, so both forms quote the same fields.
// The space in "plain name" needs none. The value 1/3 shows float precision, 0.33333334.
TEST(ChartsExport, AFieldIsQuotedOnlyWhenItHoldsASeparatorAQuoteOrALineEnd)
{
    ChartsFixture f(1);
    f.plots({{"a,b", "1"}, {"say \"hi\"", "2"}, {"tab\there", "0.1"}, {"plain name", "Divide(1, 3)"}});
    ASSERT_TRUE(f.plot());
    QTemporaryDir folder;
    EXPECT_EQ(exported(f.charts, folder),
              QByteArray("Date (mm-dd-yyyy), \"a,b\", \"say \"\"hi\"\"\", \"tab\there\", plain name\n"
                         "03-03-2008, 1, 2, 0.1, 0.33333334\n"));
    EXPECT_EQ(copied(f.charts), QStringLiteral("Date (mm-dd-yyyy)\t\"a,b\"\t\"say \"\"hi\"\"\"\t\"tab\there\"\tplain name\n"
                                               "03-03-2008\t1\t2\t0.1\t0.33333334\n"));
}

TEST(ChartsExport, TheSaveSheetOpensInTheLastFolderAndOnlyOKWrites)
{
    ChartsWindowController::initializeClass();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The defaults are shared by the process, so a folder stored earlier has to go first; the key
    // then reads as the home folder.
    defaults.removeObjectForKey(ChartsWindowController::LastChartExportDirectory);
    EXPECT_EQ(defaults.stringForKey(ChartsWindowController::LastChartExportDirectory), QDir::homePath());

    ChartsFixture f(2);
    f.plots({{"A", "Close(0)"}});
    ASSERT_TRUE(f.plot());
    QTemporaryDir folder;
    QStringList opened;
    std::function<void(bool, const QString&)> end;
    // Stands in for the save sheet: it notes the folder it was given and keeps the callback, so
    // that the test can answer as the user would, later and with any path.
    f.charts.setSavePanelRunner([&](const QString& directory, std::function<void(bool, const QString&)> done) {
        opened << directory;
        end = std::move(done);
    });
    f.charts.exportChartData();
    // Calling an empty std::function would throw, so the test stops here if the runner was not
    // used.
    ASSERT_TRUE(end);
    EXPECT_EQ(opened, QStringList{QDir::homePath()});
    const QString path = folder.filePath(QStringLiteral("cancelled.csv"));
    // A cancel comes with a path too; neither the file nor the remembered folder may follow from
    // it.
    end(false, path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(defaults.stringForKey(ChartsWindowController::LastChartExportDirectory), QDir::homePath());

    f.charts.exportChartData();
    const QString sub = folder.filePath(QStringLiteral("sub"));
    // The folder has to exist before the OK, as the export does not create it; the last part of
    // this test relies on that.
    ASSERT_TRUE(QDir().mkpath(sub));
    end(true, sub + QStringLiteral("/chart.csv"));
    EXPECT_EQ(contents(sub + QStringLiteral("/chart.csv")), QByteArray("Date (mm-dd-yyyy), A\n03-03-2008, 10\n03-04-2008, 11\n"));
    // What is remembered is the folder of the chosen file, not the file's own path, and the next
    // sheet opens there.
    EXPECT_EQ(defaults.stringForKey(ChartsWindowController::LastChartExportDirectory), sub);
    f.charts.exportChartData();
    EXPECT_EQ(opened.last(), sub);

    // A file that cannot be written is reported; the folder is remembered all the same.
    const QString missing = folder.filePath(QStringLiteral("gone"));
    end(true, missing + QStringLiteral("/chart.csv"));
    ASSERT_EQ(f.sheets().size(), 1);
    EXPECT_TRUE(f.sheets().first().startsWith(QStringLiteral("The chart data could not be saved. | ")));
    EXPECT_EQ(defaults.stringForKey(ChartsWindowController::LastChartExportDirectory), missing);
    // Clears the temporary folder's path out of the shared defaults, so that later tests start
    // from the home folder again.
    defaults.removeObjectForKey(ChartsWindowController::LastChartExportDirectory);
}
