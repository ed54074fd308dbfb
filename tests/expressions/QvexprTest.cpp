// The developer tool's command-line interface, which scripts and later work rely on.

#include "expressions/ExpressionFactory.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun qvexpr(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(QVEXPR_PATH), args);
    EXPECT_TRUE(p.waitForStarted());
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

class Qvexpr : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        csv = dir.filePath(QStringLiteral("days.csv"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("date,open,high,low,close,volume\n"
                "2021-03-01,10.5,11,10,10.75,1000\n"
                "2021-03-02,10.75,12,10.5,11.5,3000000000\n"
                "2021-03-03,11.5,11.75,11,11.25,900\n");
    }
    QTemporaryDir dir;
    QString csv;
};

}  // namespace

TEST_F(Qvexpr, CheckPrintsTheRootOrTheRows)
{
    ToolRun r = qvexpr({"check", "Sub(Close(-3), Close(2))"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("ok\tSubtractOperator\t3\tno\t-3\t2\n"));

    r = qvexpr({"check", "Add(2, 3)"});
    EXPECT_EQ(r.out, QStringLiteral("ok\tAdditionOperator\t2\tyes\tTIME_INDEPENDENT\tTIME_INDEPENDENT\n"));

    r = qvexpr({"check", "Foo"});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("row\t\tAn invalid expression keyword was found.\tThe keyword 'Foo'")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("row\t\tAn opening bracket was expected, but not found.\t")));

    // A line feed inside a text is written as the two characters \n.
    r = qvexpr({"check", "Add(1,"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral(
        "row\t\tAn expression keyword was expected, but not found.\tA keyword was expected after this text:\\nAdd(1,\\nA complete")));
    EXPECT_EQ(r.out.count(u'\n'), 1);

    r = qvexpr({"check", "Close(Close(0))"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral(
        "row\tClosePrice\tSubexpression number 1 in an expression of type 'Close-of-Trade Price' is invalid. "
        "The subexpression is not constant.\tCertain subexpressions")));
}

TEST_F(Qvexpr, CheckReadsStandardInput)
{
    const QByteArray deep = QByteArray("Not(").repeated(100000) + "true" + QByteArray(")").repeated(100000) + "\n";
    ToolRun r = qvexpr({"check", "-"}, deep);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("row\t\tThe expression is nested too deeply.\tAn expression may be nested at "
                                    "most 1000 levels deep. Simplify the expression.\n"));
    r = qvexpr({"check", "-"}, "GT(Close(0),\n Open(0))\n");
    EXPECT_EQ(r.out, QStringLiteral("ok\tGreaterThanOperator\t1\tno\t0\t0\n"));
}

TEST_F(Qvexpr, EvalPrintsTheValueOfTheDay)
{
    struct Case { const char* text; const char* day; int exitCode; QString out; };
    const Case cases[] = {
        {"Close(0)", "1", 0, "value\t3\t11.5\n"},
        {"Divide(Close(0), 3)", "0", 0, "value\t3\t3.58333325\n"},
        {"Volume(-1)", "2", 0, "value\t2\t2147483647\n"},
        {"GT(Close(0), Open(0))", "1", 0, "value\t1\ttrue\n"},
        {"Add(2, 3)", "0", 0, "value\t2\t5\n"},
        {"Divide(1, 0)", "0", 2,
         "exception\tDivideByZeroError\tDuring the evaluation of an expression, a divide-by-zero error "
         "occurred. The result of dividing a number by zero is not defined, and cannot be calculated.\n"},
        {"Close(1)", "2", 2, {}},
        {"Close(", "0", 1, {}},
        {"SMA(Close(0), 3, 0)", "2", 0, "value\t3\t11.166667\n"},
        {"ROC(Close(0), 3, 0)", "2", 0, "value\t3\t0.5\n"},
        {"Mom(Close(0), 2, 0)", "1", 0, "value\t3\t106.976746\n"},
        {"Sum(Volume(0), 2, 0)", "2", 0, "value\t2\t2147483647\n"},
        {"RangeMin(Volume(0), 3, 0)", "2", 0, "value\t2\t900\n"},
        {"CrossBelow(Close(0), Open(0), 2, 0)", "2", 0, "value\t1\ttrue\n"},
        {"CrossAbove(Close(0), Open(0), 2, 0)", "2", 0, "value\t1\tfalse\n"},
        {"RangeAnd(GT(Volume(0), 500), 3, 0)", "2", 0, "value\t1\ttrue\n"},
        {"SMA(Close(0), 3, 0)", "1", 2, "exception\tNSRangeException\tIndex -1 beyond bounds of the price data set (3 entries)\n"},
        {"SMA(Close(0), 1, 0)", "2", 1, {}},
    };
    for (const Case& c : cases) {
        const ToolRun r = qvexpr({"eval", "--csv", csv, "--day", c.day, c.text});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
        if (!c.out.isEmpty()) { EXPECT_EQ(r.out, c.out) << c.text; }
    }
    EXPECT_TRUE(qvexpr({"eval", "--csv", csv, "--day", "2", "Close(1)"}).out.startsWith("exception\tNSRangeException\t"));
    // The float value of the volume is the whole count.
    EXPECT_EQ(qvexpr({"eval", "--csv", csv, "--day", "2", "Add(Volume(-1), 0.5)"}).out,
              QStringLiteral("value\t3\t3e+09\n"));
}

TEST_F(Qvexpr, IndicatorsCheckAndEvaluate)
{
    struct Case { const char* command; const char* day; const char* text; int exitCode; QString out; };
    const Case cases[] = {
        {"check", nullptr, "ema(Close(0), 10, 0)", 0, "ok\tExponentialMovingAverage\t3\tno\t-29\t0\n"},
        {"check", nullptr, "OBV(Close(0), 0)", 0, "ok\tOnBalanceVolume\t2\tno\t0\t0\n"},
        {"eval", "1", "TR(0)", 0, "value\t3\t1.5\n"},
        {"eval", "0", "AvgPrice(0)", 0, "value\t3\t10.5625\n"},
        // Every share counts: the balance passes the largest 32-bit integer.
        {"eval", "2", "OBV(Close(0), 0)", 0, "value\t2\t2147483647\n"},
        {"eval", "2", "Add(OBV(Close(0), 0), 0.5)", 0, "value\t3\t3e+09\n"},
        {"eval", "0", "TR(0)", 2, {}},
        {"eval", "2", "APO(Close(0), 26, 12, 0)", 1, {}},
    };
    for (const Case& c : cases) {
        QStringList args{c.command};
        if (c.day) args << "--csv" << csv << "--day" << c.day;
        const ToolRun r = qvexpr(args << c.text);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
        if (!c.out.isEmpty()) { EXPECT_EQ(r.out, c.out) << c.text; }
    }
    EXPECT_TRUE(qvexpr({"eval", "--csv", csv, "--day", "0", "TR(0)"}).out.startsWith("exception\tNSRangeException\t"));
    EXPECT_TRUE(qvexpr({"eval", "--csv", csv, "--day", "2", "APO(Close(0), 26, 12, 0)"})
                    .out.startsWith("row\tAbsolutePriceOscillator\tSubexpressions in an expression of type"));
}

TEST_F(Qvexpr, KeywordsAreSortedWithTheirClasses)
{
    const ToolRun r = qvexpr({"keywords"});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), qv::expr::ExpressionFactory::sharedExpressionFactory()._classForKeywordDictionary().size());
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(lines, sorted);
    EXPECT_TRUE(lines.contains(QStringLiteral("close\tClosePrice")));
    EXPECT_TRUE(lines.contains(QStringLiteral("if\tChooseFunction")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ema\tExponentialMovingAverage")));
    EXPECT_TRUE(lines.contains(QStringLiteral("wcprice\tWeightedClosePrice")));
}

TEST_F(Qvexpr, RangeAndCrossingOperators)
{
    const ToolRun keywords = qvexpr({"keywords"});
    for (const char* line : {"rangemax\tMaxRangeOperator", "rangemin\tMinRangeOperator", "sum\tSumOperator",
                             "simplemovingaverage\tSimpleMovingAverage", "sma\tSimpleMovingAverage",
                             "rateofchange\tRateOfChange", "roc\tRateOfChange",
                             "percentrateofchange\tPercentageRateOfChange", "proc\tPercentageRateOfChange",
                             "momentum\tMomentum", "mom\tMomentum", "cross\tCrossOperator",
                             "crossabove\tCrossAboveOperator", "ca\tCrossAboveOperator",
                             "crossbelow\tCrossBelowOperator", "cb\tCrossBelowOperator",
                             "rangeor\tRangeOrOperator", "ro\tRangeOrOperator", "rangeand\tRangeAndOperator",
                             "ra\tRangeAndOperator"}) {
        EXPECT_TRUE(keywords.out.split(u'\n').contains(QString::fromLatin1(line))) << line;
    }

    struct Case { const char* text; QString out; };
    const Case checks[] = {
        {"SMA(Close(-1), 2, 0)", "ok\tSimpleMovingAverage\t3\tno\t-2\t-1\n"},
        {"sum(volume(0), 3, 0)", "ok\tSumOperator\t2\tno\t-2\t0\n"},
        {"Sum(1, 3, 0)", "ok\tSumOperator\t2\tyes\t-2\t0\n"},
        {"CrossAbove(SMA(Close(-1), 10, 0), SMA(Close(-1), 30, 0), 2, 0)", "ok\tCrossAboveOperator\t1\tno\t-31\t-1\n"},
        {"RO(GT(Close(0), 10), 3, 0)", "ok\tRangeOrOperator\t1\tno\t-2\t0\n"},
        {"RangeOr(Close(0), 3, 0)",
         "row\tRangeOrOperator\tSubexpression number 1 in an expression of type 'Range Or' is invalid. The "
         "subexpression has the wrong numeric type.\t"},
    };
    for (const Case& c : checks) {
        const ToolRun r = qvexpr({"check", c.text});
        EXPECT_TRUE(r.out.startsWith(c.out)) << c.text << ": " << r.out.toStdString();
    }

    EXPECT_TRUE(qvexpr({"eval", "--csv", csv, "--day", "2", "SMA(Close(0), 1, 0)"})
                    .out.startsWith("row\tSimpleMovingAverage\tSubexpression number 2 in an expression of type "
                                    "'Simple Moving Average (SMA)' is invalid. The subexpression's value is not valid.\t"));
}

TEST_F(Qvexpr, UsageErrors)
{
    EXPECT_EQ(qvexpr({}).exitCode, 64);
    EXPECT_EQ(qvexpr({"eval", "Close(0)"}).exitCode, 64);
    EXPECT_EQ(qvexpr({"eval", "--csv", csv, "--day", "x", "Close(0)"}).exitCode, 64);
    EXPECT_EQ(qvexpr({"eval", "--csv", dir.filePath("missing.csv"), "--day", "0", "Close(0)"}).exitCode, 66);
}
