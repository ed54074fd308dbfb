/*
 * Runs the command line tool as a separate process and compares its exit code and tab-separated
 * output lines with worked-out results. Each test writes its strategies as JSON and its prices as
 * CSV into a temporary directory, passes the paths as arguments and reads back what was printed.
 * The cases go through the signals, run and next commands, with prices from files or from a named
 * data source. Expected lines are compared literally, so a change to number formatting, field
 * order or the order of notifications shows up here.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// What one run left behind: its exit code and the non-empty lines of its standard output. Standard
// error is not kept.
struct ToolRun {
    int exitCode;
    QStringList lines;
};

// Starts the tool with the given arguments and waits for it to end. The time zone is fixed per run
// because dates are read and printed as local days, so the result must not depend on the machine's
// own zone.
ToolRun qvsim(const QStringList& args, const QByteArray& timeZone = "America/New_York")
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(timeZone));
    // A home of its own, for the price database and the settings of a run through a data source.
    static QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    // These two are set besides HOME because values inherited from the environment would take
    // precedence over the directories derived from it.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QVSIM_PATH), args);
    // Gives up waiting after 30 seconds. The expectation records the failure but does not stop the
    // test, so the checks on the output still run afterwards.
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The newline that ends the output would otherwise add an empty last entry. Empty fields
    // inside a line survive, since only newlines split.
    return {p.exitCode(), out.split(u'\n', Qt::SkipEmptyParts)};
}

// Creates the file and returns its full path, ready to be used as an argument. The local QFile
// closes on return, which flushes the text to disk before the tool is started.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

// After a day that closed below its open, this strategy bids at that day's close; on a day that
// closes above its open, it sells at the close. The first rule looks one day back, so the first
// price entry cannot be evaluated.
const QByteArray strategies = R"json({"strategies": [{"name": "Dip", "rules": [
  {"signalType": "Buy", "orderType": "Limit Order", "expressionString": "LT(Close(-1), Open(-1))",
   "priceType": "Previous close price"},
  {"signalType": "Sell", "orderType": "Market Close", "expressionString": "GT(Close(0), Open(0))"}]}],
  "tradingSpecs": {"commission": 10, "maximumSinglePurchase": 5000, "isMaxPurchaseLimit": true,
                   "minimumSinglePurchase": 0, "isMinPurchaseLimit": false},
  "initialInvestment": 10000})json";

// Buys at the open after a close above 10, sells at the open after one below.
const QByteArray ten = R"json({"strategies": [{"name": "Ten", "rules": [
  {"signalType": "Buy", "orderType": "Market Open", "expressionString": "GT(Close(-1), 10)"},
  {"signalType": "Sell", "orderType": "Market Open", "expressionString": "LT(Close(-1), 10)"}]}],
  "tradingSpecs": {"commission": 0, "isMaxPurchaseLimit": false, "isMinPurchaseLimit": false},
  "initialInvestment": 1000})json";
// The columns are date, open, high, low, close and volume. The closes 10, 11, 12 and 9 make the
// strategy above hold on the second day, since 10 is not above 10, and signal a buy on the third
// and fourth.
const QByteArray fourDays = "2005-01-03,10,11,9,10,100\n2005-01-04,11,12,10,11,100\n"
                            "2005-01-05,12,13,11,12,100\n2005-01-06,9,10,8,9,100\n";

// Keeps the lines that begin with the prefix, in their printed order, so a test can count or
// compare one kind of row.
QStringList withPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) out << l;
    return out;
}
}  // namespace

TEST(Qvsim, SignalsOverADaylightSavingGap)
{
    QTemporaryDir dir;
    const QString s = write(dir, "s.json", strategies);
    // Midnight of 2018-11-04 does not exist in Sao Paulo.
    const QString csv = write(dir, "p.csv",
                              "2018-11-01,10,11,9,10.5,100\n2018-11-02,10.5,11,10,10.2,100\n"
                              "2018-11-04,10,10.4,9.8,10.3,100\n2018-11-05,10.3,10.9,10.1,10.8,100\n");
    const ToolRun r = qvsim({"signals", s, "--csv", csv}, "America/Sao_Paulo");
    EXPECT_EQ(r.exitCode, 0);
    // Entry 0 has no row because it has no day before it. On 11-02 neither rule holds. The close
    // of 11-02, 10.2, lies below its open of 10.5, so 11-04 gets a limit buy at 10.20; 11-05
    // closes at 10.8 above its open of 10.3 and gets the sale.
    EXPECT_EQ(r.lines, QStringList({
                           "signal\tDip\t1\t2018-11-02\t0\t3\t2\t0\t0\t2\tHold",
                           "signal\tDip\t2\t2018-11-04\t1\t2\t3\t10\t10.1999998\t1\tBuy-Limit at 10.20",
                           "signal\tDip\t3\t2018-11-05\t2\t0\t1\t10.8000002\t-1\t1\tMarket-Sell at close of trading",
                       }));
}

TEST(Qvsim, ASingleEntryGivesNoDayToEvaluate)
{
    QTemporaryDir dir;
    const ToolRun r = qvsim({"signals", write(dir, "s.json", strategies), "--csv",
                         write(dir, "p.csv", "2005-01-03,10,11,9,10.5,100\n")});
    // Having nothing to evaluate is not a failure: the tool prints no row and still ends with 0.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.lines.isEmpty());
}

TEST(Qvsim, CompilationFailuresArePrintedAsRows)
{
    QTemporaryDir dir;
    // The rule's expression gives a price instead of a boolean, so it parses but cannot act as a
    // signal rule.
    const QByteArray bad = R"json({"strategies": [{"name": "Bad", "rules": [{"expressionString": "Close(0)"}]}]})json";
    const ToolRun r = qvsim({"signals", write(dir, "s.json", bad), "--csv", write(dir, "p.csv", "2005-01-03,1,1,1,1,1\n")});
    EXPECT_EQ(r.exitCode, 1);
    // This has to be an assertion, because the lines below index into the list.
    ASSERT_EQ(r.lines.size(), 3);
    EXPECT_EQ(r.lines[0], QStringLiteral("row\t\tProcessing rule 1 ...\t\t"));
    EXPECT_TRUE(r.lines[2].startsWith(QStringLiteral("row\t\t\tSignal rule was not boolean\tA signal rule must")));
}

TEST(Qvsim, RunPrintsTheResultsOfEveryPairAndTracesTheLoop)
{
    QTemporaryDir dir;
    // The file's base name becomes the ticker, hence T and EMPTY in the output. The empty file
    // supplies a pair with no prices at all.
    const ToolRun r = qvsim({"run", write(dir, "s.json", ten), "--csv", write(dir, "T.csv", fourDays), "--csv",
                             write(dir, "EMPTY.csv", ""), "--trace"});
    EXPECT_EQ(r.exitCode, 0);
    // On day 2 the open of 12 buys 83 shares for 996 and leaves 4. Day 3 signals a buy again, but
    // 4 does not pay for a share at 9, so no trade follows. The close of 9 values the account at
    // 83 * 9 + 4 = 751, a loss of 24.9%. Progress moves by a sixth per day, three days for each of
    // two price sets, so it stands at 50 after the first. The position is still open, which leaves
    // the trade percentages at 0.
    EXPECT_EQ(r.lines, QStringList({
                           "note\tSimulationSuiteWillBegin\t\t\t",
                           "note\tTradeSimulationWillBegin\tTen\tT\t",
                           "note\tTradeSimulationDidBegin\tTen\tT\t",
                           "note\tTradingDayWillBegin\tTen\tT\t1",
                           "note\tTradeSignalWasGenerated\tTen\tT\t1",
                           "progress\t16.6667",
                           "note\tTradingDayDidEnd\tTen\tT\t1",
                           "note\tTradingDayWillBegin\tTen\tT\t2",
                           "note\tTradeSignalWasGenerated\tTen\tT\t2",
                           "note\tTraderDidMakeTrade\t\tT\t2",
                           "progress\t33.3333",
                           "note\tTradingDayDidEnd\tTen\tT\t2",
                           "note\tTradingDayWillBegin\tTen\tT\t3",
                           "note\tTradeSignalWasGenerated\tTen\tT\t3",
                           "progress\t50",
                           "note\tTradingDayDidEnd\tTen\tT\t3",
                           "note\tTradeSimulationDidEnd\tTen\tT\t3",
                           "note\tSimulationSuiteDidEnd\t\t\t",
                           "pair\tTen\tT\tsimulated",
                           "result\tTen\tT\tMax. value\t1000\t1,000.00",
                           "result\tTen\tT\tMin. value\t751\t751.00",
                           "result\tTen\tT\tTotal value\t751\t751.00",
                           "result\tTen\tT\tBalance\t4\t4.00",
                           "result\tTen\tT\tStart date\t2005-01-03\t01/03/05",
                           "result\tTen\tT\tFinish date\t2005-01-06\t01/06/05",
                           "result\tTen\tT\tStrategy\tTen\tTen",
                           "result\tTen\tT\tStock\tT\tT",
                           "result\tTen\tT\tBuys\t1\t1",
                           "result\tTen\tT\tSells\t0\t0",
                           "result\tTen\tT\tDay loss\t24.8999996\t24.9%",
                           "result\tTen\tT\tDay gain\t0\t0.0%",
                           "result\tTen\tT\tCont. loss\t24.8999996\t24.9%",
                           "result\tTen\tT\tCont. gain\t0\t0.0%",
                           "result\tTen\tT\t% Winning Trades\t0\t0.0%",
                           "result\tTen\tT\t% Avg. Win\t0\t0.0%",
                           "result\tTen\tT\t% Avg. Loss\t0\t0.0%",
                           "result\tTen\tT\t% Standard Dev. Loss\t0\t0.0%",
                           "result\tTen\tT\t% Standard Dev. Win\t0\t0.0%",
                           "pair\tTen\tEMPTY\tempty",
                       }));
}

TEST(Qvsim, RunListsThePerDayValuesAndAbortedPairs)
{
    QTemporaryDir dir;
    const ToolRun r = qvsim({"run", write(dir, "s.json", ten), "--csv", write(dir, "T.csv", fourDays), "--csv",
                             write(dir, "ONE.csv", "2005-01-03,10,11,9,10,100\n"), "--per-day"});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList days = withPrefix(r.lines, QStringLiteral("day\tTen\tT\t"));
    // The start adds a row with index 0 before the simulated days 1 to 3. For the date that row
    // has empty value fields.
    EXPECT_EQ(days.size(), 12 * 4);  // twelve results, the start and three days each
    EXPECT_EQ(days.mid(0, 4), QStringList({"day\tTen\tT\t0\tDate\t\t", "day\tTen\tT\t1\tDate\t2005-01-04\t01/04/05",
                                           "day\tTen\tT\t2\tDate\t2005-01-05\t01/05/05",
                                           "day\tTen\tT\t3\tDate\t2005-01-06\t01/06/05"}));
    EXPECT_TRUE(days.contains(QStringLiteral("day\tTen\tT\t2\tShares Bought\t83\t83")));
    // The account falls from 1000 at the close of day 2 to 751 at the close of day 3.
    EXPECT_TRUE(days.contains(QStringLiteral("day\tTen\tT\t3\t% Value Change\t-24.8999996\t-24.9%")));
    EXPECT_TRUE(days.contains(QStringLiteral("day\tTen\tT\t2\tSignal\tMarket-Buy at open of trading\tMarket-Buy at open of trading")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("pair\tTen\tONE\taborted")));
    // An aborted pair still has results. The minimum is the starting balance, and each of the
    // twelve per-day results has its start row alone.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("result\tTen\tONE\tMin. value\t1000\t1,000.00")));
    EXPECT_EQ(withPrefix(r.lines, QStringLiteral("day\tTen\tONE\t")).size(), 12);
}

TEST(Qvsim, RunStopsAtAFailureOrAFailedCompile)
{
    QTemporaryDir dir;
    // The divisor is yesterday's close minus 11. Day 1 divides by 10 - 11 = -1 and passes; day 2
    // divides by 11 - 11 = 0 and raises the error.
    const QByteArray divides = R"json({"strategies": [{"name": "D", "rules": [
      {"signalType": "Buy", "orderType": "Market Open", "expressionString": "GT(Divide(1, Sub(Close(-1), 11)), 0)"}]}],
      "initialInvestment": 1000})json";
    const ToolRun failed = qvsim({"run", write(dir, "d.json", divides), "--csv", write(dir, "T.csv", fourDays)});
    EXPECT_EQ(failed.exitCode, 2);
    // The exception is the only line printed: no pair or result rows come out for the day that
    // went through before it.
    ASSERT_EQ(failed.lines.size(), 1);
    EXPECT_TRUE(failed.lines[0].startsWith(QStringLiteral("exception\tDivideByZeroError\tDuring the evaluation")));

    const QByteArray bad = R"json({"strategies": [{"name": "Bad", "rules": [{"expressionString": "Close(0)"}]}]})json";
    const ToolRun uncompiled = qvsim({"run", write(dir, "b.json", bad), "--csv", write(dir, "T.csv", fourDays)});
    EXPECT_EQ(uncompiled.exitCode, 1);
    EXPECT_EQ(uncompiled.lines.size(), 3);
    // A run given neither price files nor a data source ends with 64.
    EXPECT_EQ(qvsim({"run", write(dir, "s.json", ten)}).exitCode, 64);
}

TEST(Qvsim, RunThroughTheControllerPrintsWhatTheDocumentIsTold)
{
    QTemporaryDir dir;
    const QString s = write(dir, "s.json", ten);
    // With a data source the stocks are named by ticker after the options. The range from 3 to 14
    // January 2005 holds ten weekdays.
    const ToolRun r = qvsim({"run", s, "--source", "Random (fictional data)", "--start", "2005-01-03", "--end",
                             "2005-01-14", "RND", "WLK"});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_GE(r.lines.size(), 5);
    EXPECT_EQ(r.lines.mid(0, 4), QStringList({"status\tRetrieving data...", "progress\t50",
                                              "status\tRunning simulation...", "progress\t0"}));
    // The first 2 are the progress lines printed before the simulation gets going; after them
    // comes one line for each simulated day.
    EXPECT_EQ(withPrefix(r.lines, QStringLiteral("progress")).size(), 2 + 2 * 9);  // ten days, one skipped, per stock
    EXPECT_EQ(r.lines.last(), QStringLiteral("end\tfinished"));
    EXPECT_EQ(withPrefix(r.lines, QStringLiteral("pair")),
              QStringList({"pair\tTen\tRND\tsimulated", "pair\tTen\tWLK\tsimulated"}));
    // Each pair prints 19 result rows: fourteen summary results and five on trade performance.
    EXPECT_EQ(withPrefix(r.lines, QStringLiteral("result")).size(), 2 * 19);
    EXPECT_TRUE(r.lines.contains(QStringLiteral("result\tTen\tWLK\tFinish date\t2005-01-14\t01/14/05")));

    // An unknown source is reported through an alert line and the closing word "stopped", while
    // the exit code stays 0. A caller has to read the last line to tell this from a finished run.
    const ToolRun nothing = qvsim({"run", s, "--source", "No Such Source", "--start", "2005-01-03", "--end",
                                   "2005-01-14", "RND"});
    EXPECT_EQ(nothing.exitCode, 0);
    ASSERT_EQ(nothing.lines.size(), 3);
    EXPECT_EQ(nothing.lines[0], QStringLiteral("status\tRetrieving data..."));
    EXPECT_TRUE(nothing.lines[1].startsWith(QStringLiteral("alert\tDownload Error\t")));
    EXPECT_EQ(nothing.lines[2], QStringLiteral("end\tstopped"));
}

TEST(Qvsim, NextPrintsTheSignalsTable)
{
    QTemporaryDir dir;
    // The signal is for the day after the last entry, so Close(-1) means the last close in the
    // file: 9 for T gives a sale, 12 for UP a purchase. The printed date is that of the last
    // entry.
    const ToolRun r = qvsim({"next", write(dir, "s.json", ten), "--csv", write(dir, "T.csv", fourDays), "--csv",
                             write(dir, "UP.csv", "2005-03-04,10,11,9,10,100\n2005-03-05,10,11,9,12,100\n")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines, QStringList({"row\tT\tTen\t6 Jan 05\tMarket-Sell at open of trading",
                                    "row\tUP\tTen\t5 Mar 05\tMarket-Buy at open of trading"}));
}
