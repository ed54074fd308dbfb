// The CSV-file source on real files in a temporary folder, and the day texts the sources read.
#include "MarketDataTestSupport.h"

#include "foundation/Folders.h"
#include "marketdata/FileDataSetFactory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::marketdata;
using namespace qv::test;

namespace {

class FileSourceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Two levels below the temporary folder, so that files written through "../" and "../../"
    // still land inside it and are removed with it.
    QString root() const { return dir.filePath(QStringLiteral("support/CSV Data")); }

    void write(const QString& relativePath, const QByteArray& content)
    {
        // Resolves ".." in the text of the path, so it works even when the root folder has not
        // been created yet.
        const QString path = QDir::cleanPath(QDir(root()).filePath(relativePath));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        // Truncating lets the cases of a table reuse one file name. Without the text flag the
        // bytes, line ends included, reach the disk unchanged.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The defaults ask for 4 to 6 January with both adjustments, which reads
    // ABC__SPLITADJ__DIVADJ.csv for the ticker ABC. Each call makes its own source, so no setting
    // carries over.
    Fetched fetch(const QString& ticker, DateBound start = midnight(2005, 1, 4), DateBound end = midnight(2005, 1, 6),
                  bool splits = true, bool dividends = true)
    {
        FileDataSetFactory source(root());
        source.setAdjustsForSplits(splits);
        source.setAdjustsForDividends(dividends);
        return fetchOne(source, start, end, ticker);
    }

    QTemporaryDir dir;
};

// One day lies before the default period and one after it, and every number within a line differs,
// so a wrong bound or swapped column shows.
const QByteArray fiveDays = "Date,Open,High,Low,Close,Volume\n"
                            "2005-01-03,1,2,0.5,1.5,100\n"
                            "2005-01-04,1.1,2.1,0.6,1.6,200\n"
                            "2005-01-05,1.2,2.2,0.7,1.7,300\n"
                            "2005-01-06,1.3,2.3,0.8,1.8,400\n"
                            "2005-01-07,1.4,2.4,0.9,1.9,500\n";

// The three middle lines of fiveDays in the form barTexts gives. The two constants must be changed
// together.
const QStringList periodBars = {"2005-01-04 1.1 2.1 0.6 1.6 200", "2005-01-05 1.2 2.2 0.7 1.7 300",
                                "2005-01-06 1.3 2.3 0.8 1.8 400"};

TEST_F(FileSourceTest, TheAdjustmentPairPicksTheFile)
{
    struct Case { bool splits, dividends; QString name; };
    const Case cases[] = {
        {true, true, "ABC__SPLITADJ__DIVADJ.csv"},
        {true, false, "ABC__SPLITADJ__DIVUNADJ.csv"},
        {false, true, "ABC__SPLITUNADJ__DIVADJ.csv"},
        {false, false, "ABC__SPLITUNADJ__DIVUNADJ.csv"},
    };
    // The volume, 1 to 4, marks which file was read. The second loop counts again from 1 in the
    // same order, so reading the wrong file gives the wrong number.
    int volume = 1;
    for (const Case& c : cases) write(c.name, "2005-01-04,1,2,0.5,1.5," + QByteArray::number(volume++) + "\n");
    volume = 1;
    for (const Case& c : cases) {
        FileDataSetFactory source(root());
        source.setAdjustsForSplits(c.splits);
        source.setAdjustsForDividends(c.dividends);
        // The ticker is put in capitals for the file name only; the stock of the fetched set keeps
        // it as typed.
        EXPECT_EQ(source.fileNameForTicker(QStringLiteral("abc")), c.name);
        const Fetched f = fetchOne(source, midnight(2005, 1, 4), midnight(2005, 1, 4), QStringLiteral("abc"));
        ASSERT_TRUE(f.set) << c.name.toStdString() << ": " << f.failure.toStdString();
        EXPECT_EQ(barTexts(*f.set), QStringList{"2005-01-04 1 2 0.5 1.5 " + QString::number(volume++)});
        EXPECT_EQ(f.set->stock().tickerString(), QStringLiteral("abc"));
    }
}

TEST_F(FileSourceTest, LinesGiveTheBarsOfThePeriodOrTheFailureText)
{
    // A case expects either bars or a failure text, except the file with a lone line feed, which
    // expects neither.
    struct Case { const char* what; QByteArray content; QStringList bars; QString failure; };
    const QString formatted = FileDataSetFactory::incorrectlyFormattedText(QStringLiteral("ABC"));
    const QString retrieved = FileDataSetFactory::notRetrievedText(QStringLiteral("ABC"));
    // One bad line fails the whole file: the case without valid UTF-8 starts with a good line and
    // still gives no bars. Bytes such as \x02 stand in a literal of their own, because a hex
    // escape would swallow the digits of the date that follows. A volume of 9000000000 is limited
    // to 4294967295, and -3 to 0.
    const Case cases[] = {
        {"a header and five days, three of them with a bound date", fiveDays, periodBars, {}},
        {"carriage returns and line feeds", QByteArray(fiveDays).replace("\n", "\r\n"), periodBars, {}},
        {"blanks, commas and tabs between the numbers",
         "2005-01-04, 1.1 2.1,0.6 ,1.6\t200\n2005-01-05,\t1.2\t2.2\t0.7\t1.7\t300\n2005-01-06\t1.3\t2.3\t0.8\t1.8\t400\n",
         periodBars, {}},
        {"other day forms", "1/4/2005,1,1,1,1,1\n5-Jan-2005,2,2,2,2,2\nJan 6 2005,3,3,3,3,3\n",
         {"2005-01-04 1 1 1 1 1", "2005-01-05 2 2 2 2 2", "2005-01-06 3 3 3 3 3"}, {}},
        {"newest first comes out oldest first",
         "2005-01-06,1.3,2.3,0.8,1.8,400\n2005-01-05,1.2,2.2,0.7,1.7,300\n2005-01-04,1.1,2.1,0.6,1.6,200\n", periodBars,
         {}},
        {"a mark before a line without header keeps it", "\xEF\xBB\xBF" "2005-01-04,1.1,2.1,0.6,1.6,200\n",
         {periodBars[0]}, {}},
        {"a stray control character ends only its line",
         "2005-01-04,1.1,2.1,0.6,1.6,200\x01junk\n\x02" "2005-01-05,1.2,2.2,0.7,1.7,300\n", periodBars.mid(0, 2), {}},
        {"volumes beyond 32 bits are limited", "2005-01-04,1,1,1,1,9000000000\n2005-01-05,1,1,1,1,-3\n",
         {"2005-01-04 1 1 1 1 4294967295", "2005-01-05 1 1 1 1 0"}, {}},
        {"a file of one line feed", "\n", {}, {}},
        {"an incomplete line", "2005-01-04,1.1,2.1,0.6,1.6\n", {}, formatted},
        {"another period", "2006-01-04,1,1,1,1,1\n", {}, formatted},
        {"no UTF-8", "2005-01-04,1.1,2.1,0.6,1.6,200\n\xC3(\n", {}, formatted},
        {"a file of 0 bytes", "", {}, retrieved},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, the one that fetch reads by default.
        write(QStringLiteral("ABC__SPLITADJ__DIVADJ.csv"), c.content);
        expectFetched(fetch(QStringLiteral("ABC")), c.bars, c.failure, midnight(2005, 1, 4), midnight(2005, 1, 6),
                      c.what);
    }
}

TEST_F(FileSourceTest, AnOpenBoundAdmitsEveryDayOnItsSide)
{
    write(QStringLiteral("ABC__SPLITADJ__DIVADJ.csv"), fiveDays);
    const Fetched openStart = fetch(QStringLiteral("ABC"), std::nullopt, midnight(2005, 1, 5));
    ASSERT_TRUE(openStart.set);
    // The bound itself belongs to the period: 5 January is included here, as 6 January is below.
    EXPECT_EQ(dayTexts(*openStart.set), QStringList({"2005-01-03", "2005-01-04", "2005-01-05"}));
    const Fetched openEnd = fetch(QStringLiteral("ABC"), midnight(2005, 1, 6), std::nullopt);
    ASSERT_TRUE(openEnd.set);
    EXPECT_EQ(dayTexts(*openEnd.set), QStringList({"2005-01-06", "2005-01-07"}));
}

TEST_F(FileSourceTest, AMissingFileOrATickerLeadingOutOfTheFolderIsNotRetrieved)
{
    // Files where the tickers would lead, so only the refusal keeps them from being read.
    const QByteArray day = "2005-01-04,1,1,1,1,1\n";
    write(QStringLiteral("../X__SPLITADJ__DIVADJ.csv"), day);
    // This one stays below the root folder and is refused all the same, so a ticker may not name a
    // subfolder either.
    write(QStringLiteral("A/B__SPLITADJ__DIVADJ.csv"), day);
    // Two levels up is the temporary folder itself.
    write(QStringLiteral("../../C__SPLITADJ__DIVADJ.csv"), day);
    for (const QString ticker : {"MISSING", "../X", "A/B", "../../C", "/tmp/X"}) {
        const Fetched f = fetch(ticker);
        EXPECT_FALSE(f.set) << ticker.toStdString();
        // The same text as for a file that does not exist, with the ticker as it was typed.
        EXPECT_EQ(f.failure, FileDataSetFactory::notRetrievedText(ticker)) << ticker.toStdString();
    }
}

TEST_F(FileSourceTest, ThePlainConstructorReadsTheFolderFromTheUserDefaults)
{
    // Has to come before the defaults are set, since it checks the folder used without them.
    EXPECT_EQ(FileDataSetFactory().rootDirectoryPath(), Folders::applicationSupportFolder() + "/CSV Data");
    const ScopedDefaults defaults({{FileDataSetFactory::FileDataSetFactoryRootDirectoryKey, root()}});
    // The file without either adjustment, because a newly made source adjusts for neither splits
    // nor dividends.
    write(QStringLiteral("ABC__SPLITUNADJ__DIVUNADJ.csv"), fiveDays);
    // Made while the scoped defaults are in force, as the plain constructor takes its folder from
    // them.
    FileDataSetFactory source;
    EXPECT_EQ(source.rootDirectoryPath(), root());
    const Fetched f = fetchOne(source, midnight(2005, 1, 4), midnight(2005, 1, 6), QStringLiteral("ABC"));
    ASSERT_TRUE(f.set) << f.failure.toStdString();
    EXPECT_EQ(barTexts(*f.set), periodBars);
}

// --- Day texts -------------------------------------------------------------------------------

TEST(DayTextReaders, EachReaderTakesItsFormsAtMidnight)
{
    enum Reader { Abbreviation, MonthDayYear, FreeForm };
    // An invalid day, written {}, means the reader must refuse the text.
    struct Case { Reader reader; const char* text; QDate day; };
    const QDate jan3(2005, 1, 3);
    // Two-digit years turn at 69: "69" is 1969, while "68" is 2068. In slashed forms the month
    // comes first, so 3/13/2005 is 13 March and 13/3/2005 is refused. The free form takes several
    // orders but wants the same separator throughout and nothing after the day, not even a time.
    const Case cases[] = {
        {Abbreviation, "3-Jan-05", jan3},
        {Abbreviation, " 03-JAN-05 ", jan3},
        {Abbreviation, "31-Dec-69", QDate(1969, 12, 31)},
        {Abbreviation, "1-Jan-68", QDate(2068, 1, 1)},
        {Abbreviation, "3-January-05", {}},
        {Abbreviation, "3-Jan-2005", {}},
        {Abbreviation, "30-Feb-05", {}},
        {Abbreviation, "3-Jan-05x", {}},
        {MonthDayYear, "01/03/2005", jan3},
        {MonthDayYear, "1/3/2005", jan3},
        {MonthDayYear, "1/3/05", {}},
        {MonthDayYear, "3/13/2005", QDate(2005, 3, 13)},
        {MonthDayYear, "13/3/2005", {}},
        {MonthDayYear, "2005-01-03", {}},
        {FreeForm, "2005-01-03", jan3},
        {FreeForm, "2005/1/3", jan3},
        {FreeForm, "1/3/2005", jan3},
        {FreeForm, "1/3/05", jan3},
        {FreeForm, "3-Jan-05", jan3},
        {FreeForm, "3-jan-2005", jan3},
        {FreeForm, "3 January 2005", jan3},
        {FreeForm, "Jan 3, 2005", jan3},
        {FreeForm, "january 3 2005", jan3},
        {FreeForm, "2005-01-03 10:00", {}},
        {FreeForm, "3-Jan/2005", {}},
        {FreeForm, "Date", {}},
        {FreeForm, "", {}},
        {FreeForm, "0000-01-03", {}},
        {FreeForm, "12345-01-03", {}},
    };
    // A zone whose clocks have gone forward at midnight, which the last check needs.
    const QTimeZone zone("America/Sao_Paulo");
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const CalendarDate d = c.reader == Abbreviation   ? dateFromDayMonthAbbreviationText(text, zone)
                               : c.reader == MonthDayYear ? dateFromMonthDayYearText(text, zone)
                                                          : dateFromFreeFormText(text, zone);
        // Compared before the day itself, so a refused text that was read, or the reverse, is
        // reported as such.
        EXPECT_EQ(d.isValid(), c.day.isValid()) << c.text;
        if (c.day.isValid()) {
            // startOfDay gives the first moment that exists on the day, which is normally
            // midnight.
            EXPECT_EQ(d, c.day.startOfDay(zone)) << c.text;
        }
    }
    // Midnight that a daylight-saving change skips is the day's first moment.
    const CalendarDate gap = dateFromFreeFormText(u"2018-11-04", zone);
    ASSERT_TRUE(gap.isValid());
    EXPECT_EQ(gap.date(), QDate(2018, 11, 4));
    // On that day the clocks went from 00:00 straight to 01:00, so the day begins at one. Building
    // the date with a fixed 00:00 would name a time that does not exist.
    EXPECT_EQ(gap.time(), QTime(1, 0));
}

}  // namespace
