// qvdoc run and qvshot's pictures of the results window, run as programs over documents made here.
#include "StrategyDescriptors.h"
#include "app/QVDocument.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

const QString RandomWalk = QStringLiteral("Random (fictional data)");

using Outcome = test::ProgramOutcome;

Outcome run(const char* program, const QStringList& args)
{
    return test::runProgram(QString::fromUtf8(program), args, 120000);
}

// A document of the strategies over the stock list "BBB AAA" (and a second list that runs leave
// alone), the first half of 2021.
QString documentFile(const QTemporaryDir& dir, const QVDocument::StrategyList& strategies)
{
    QVDocument doc;
    doc.setStrategyDescriptors(strategies);
    // BBB is named before AAA, while the run test expects AAA first under each strategy, so output
    // in the order of the list would fail there. ZZZ stands only in the second list and appears in
    // no expected choice.
    doc.setStockLists({std::make_shared<ObservableStockList>(QStringLiteral("Walks"), QStringLiteral("BBB AAA")),
                       std::make_shared<ObservableStockList>(QStringLiteral("Other"), QStringLiteral("ZZZ"))});
    doc.setStartDate(midnight(2021, 1, 4));
    doc.setFinishingDate(midnight(2021, 6, 30));
    doc.setInitialInvestment(10000.0f);
    const QString path = dir.filePath(QStringLiteral("run.qvdoc"));
    // An ASSERT_ macro works only in a function returning void, so a failed write is recorded here
    // and the path is still returned.
    EXPECT_TRUE(doc.writeToFile(path));
    return path;
}

// Splits a program's output into lines and each line at its tabs. Empty lines are dropped, so the
// newline at the end adds no entry, and each kept line has at least one field, which makes first()
// on it valid.
QList<QStringList> lines(const QByteArray& out)
{
    QList<QStringList> fields;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) fields.append(QString::fromUtf8(line).split(u'\t'));
    return fields;
}

}  // namespace

// Reads the output as a stream in which a choice line opens a pair and the lines after it belong
// to that pair until the next choice. The checks inside the loop compare each line with what has
// been counted so far for its pair, so they also hold the program to its order: details before
// plots.
TEST(QvdocRun, PrintsEveryPairOfTheResultsWindowAfterAFinishedRun)
{
    QTemporaryDir dir;
    const QString file = documentFile(dir, {test::strategyDescriptor(QStringLiteral("up"), QStringLiteral("gt( close(0), open(0) )")),
                                            test::strategyDescriptor(QStringLiteral("Down"), QStringLiteral("lt( close(0), open(0) )"))});
    const Outcome outcome = run(QVDOC_PATH, {QStringLiteral("run"), file, QStringLiteral("--source"), RandomWalk});
    ASSERT_EQ(outcome.exitCode, 0);
    const QList<QStringList> printed = lines(outcome.out);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.last(), (QStringList{"end", "finished"}));

    QList<QStringList> choices;
    QHash<QString, int> kinds;
    int summaryRows = 0, detailRows = 0;
    QStringList plotIds;
    for (const QStringList& line : printed) {
        ASSERT_NE(line.first(), QStringLiteral("alert")) << line.join(u'|').toStdString();
        ++kinds[line.first()];
        if (line.first() == u"choice") {
            choices.append(line.mid(1));
            // Counting starts again for each pair, so after the loop these hold only what was
            // printed for the last one, up with BBB.
            summaryRows = detailRows = 0;
            plotIds.clear();
        } else if (line.first() == u"summary") {
            ASSERT_EQ(line.size(), 4);
            EXPECT_EQ(line[1].toInt(), summaryRows++);
            if (line[1] == u"2") {
                EXPECT_EQ(line.mid(2), (QStringList{"Stock", choices.last()[1]}));
            }
            if (line[1] == u"0") {
                EXPECT_EQ(line.mid(2), (QStringList{"", ""}));
            }
        } else if (line.first() == u"detail") {
            const int row = line[1].toInt();
            EXPECT_EQ(row, detailRows++);
            // A signal row is one cell; a value row has a cell per column.
            if (row % 2 == 1) {
                EXPECT_EQ(line.size(), 3);
                EXPECT_FALSE(line[2].isEmpty());
            } else {
                EXPECT_EQ(line.size(), 2 + 11);
            }
        } else if (line.first() == u"plot") {
            ASSERT_EQ(line.size(), 8);
            plotIds << line[2];
            // The day axis spans every value of the run; the value axis never starts below 0.
            const int values = (detailRows + 1) / 2;
            EXPECT_EQ(line[4], QStringLiteral("0"));
            EXPECT_EQ(line[5].toInt(), values);
            EXPECT_GE(line[6].toDouble(), 0.0);
            EXPECT_GT(line[7].toDouble(), line[6].toDouble());
            if (line[2] == u"2_0") {
                EXPECT_EQ(line[1], QStringLiteral("Account Value"));
                EXPECT_EQ(line[3].toInt(), values - 1);
            }
        }
    }
    EXPECT_EQ(choices, (QList<QStringList>{{"Down", "AAA"}, {"Down", "BBB"}, {"up", "AAA"}, {"up", "BBB"}}));
    EXPECT_EQ(summaryRows, 24);
    EXPECT_GT(detailRows, 200);
    EXPECT_EQ(plotIds, (QStringList{"2_0", "1_0", "1_1", "1_2", "0_0"}));
    // kinds is not cleared at a choice line, so it counts over the whole run: four pairs with five
    // plots each.
    EXPECT_EQ(kinds.value(QStringLiteral("plot")), 4 * 5);
}

TEST(QvdocRun, ARunThatDoesNotStartPrintsItsAlertsAndEndsStopped)
{
    QTemporaryDir dir;
    // The first document has no strategies at all; the second has a rule that gives gt one
    // argument, where the rules that run give it two.
    const struct {
        QVDocument::StrategyList strategies;
        QString title;
        QString reasonStart;
    } cases[] = {
        {{}, "No strategies have been created.", "You need to create and select"},
        {{test::strategyDescriptor(QStringLiteral("Bad"), QStringLiteral("gt( close(0) )"))}, "Strategy Errors",
         "Errors were found in the strategy 'Bad'."},
    };
    for (const auto& c : cases) {
        const QString file = documentFile(dir, c.strategies);
        const QList<QStringList> printed =
            lines(run(QVDOC_PATH, {QStringLiteral("run"), file, QStringLiteral("--source"), RandomWalk}).out);
        // Stops the test before the two lines are indexed, and shows that nothing but the alert
        // and the end was printed.
        ASSERT_EQ(printed.size(), 2) << c.title.toStdString();
        EXPECT_EQ(printed[0].mid(0, 2), (QStringList{"alert", c.title}));
        EXPECT_TRUE(printed[0].value(2).startsWith(c.reasonStart)) << printed[0].value(2).toStdString();
        EXPECT_EQ(printed[1], (QStringList{"end", "stopped"}));
    }

    // The README is no document, so the program has to report that it cannot open it and print
    // nothing else.
    const Outcome unreadable = run(QVDOC_PATH, {QStringLiteral("run"), QStringLiteral(QV_SOURCE_DIR "/README.md")});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.out, QByteArray("error\tcould not open\n"));
    const QString file = documentFile(dir, {});
    EXPECT_EQ(run(QVDOC_PATH, {QStringLiteral("run"), file, QStringLiteral("--source"), QStringLiteral("Nowhere")}).exitCode, 1);
}

TEST(Qvshot, PicturesTheResultsWindowsThreeViewsAfterARun)
{
    QTemporaryDir dir;
    const QString file = documentFile(dir, {test::strategyDescriptor(QStringLiteral("up"), QStringLiteral("gt( close(0), open(0) )"))});
    const Outcome shot = run(QVSHOT_PATH, {file, dir.path()});
    ASSERT_EQ(shot.exitCode, 0);
    for (const char* name : {"results-summary.png", "results-charts.png", "results-detailed.png"}) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(shot.out.contains(path.toUtf8())) << name;
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 800) << name;
        EXPECT_GE(image.height(), 500) << name;
        QSet<QRgb> colours;
        // Samples one pixel in 25, which at 800 by 500 is 160 times 100 = 16000 of them. A view
        // left blank or painted in a few flat colours would not pass the count of more than 12.
        for (int y = 0; y < image.height(); y += 5)
            for (int x = 0; x < image.width(); x += 5) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 12) << name;
    }
}
