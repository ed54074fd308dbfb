#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct ToolRun {
    int exitCode;
    QStringList lines;
};

ToolRun qvsim(const QStringList& args, const QByteArray& timeZone = "America/New_York")
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(timeZone));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QVSIM_PATH), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return {p.exitCode(), out.split(u'\n', Qt::SkipEmptyParts)};
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
}

const QByteArray strategies = R"json({"strategies": [{"name": "Dip", "rules": [
  {"signalType": "Buy", "orderType": "Limit Order", "expressionString": "LT(Close(-1), Open(-1))",
   "priceType": "Previous close price"},
  {"signalType": "Sell", "orderType": "Market Close", "expressionString": "GT(Close(0), Open(0))"}]}],
  "tradingSpecs": {"commission": 10, "maximumSinglePurchase": 5000, "isMaxPurchaseLimit": true,
                   "minimumSinglePurchase": 0, "isMinPurchaseLimit": false},
  "initialInvestment": 10000})json";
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
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.lines.isEmpty());
}

TEST(Qvsim, CompilationFailuresArePrintedAsRows)
{
    QTemporaryDir dir;
    const QByteArray bad = R"json({"strategies": [{"name": "Bad", "rules": [{"expressionString": "Close(0)"}]}]})json";
    const ToolRun r = qvsim({"signals", write(dir, "s.json", bad), "--csv", write(dir, "p.csv", "2005-01-03,1,1,1,1,1\n")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 3);
    EXPECT_EQ(r.lines[0], QStringLiteral("row\t\tProcessing rule 1 ...\t\t"));
    EXPECT_TRUE(r.lines[2].startsWith(QStringLiteral("row\t\t\tSignal rule was not boolean\tA signal rule must")));
}
