// qvdata: fetches price data sets the way the application does and prints every report.
//
//   qvdata fetch [--source NAME [--direct]] --start YYYY-MM-DD --end YYYY-MM-DD [--bars] TICKER...
//   qvdata sources
//
// Without --source the user defaults choose the data source, as in the application; every other
// setting comes from the user defaults too. With --direct the named source alone makes the sets,
// without the database, so its own failure texts show. `sources` lists the registered sources in
// order with their answers to the three adjustment questions.
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/DataSourceClass.h"
#include "marketdata/MarketDataDefaults.h"
#include "marketdata/SingleSourceDataSetFactory.h"
#include "marketdata/StockList.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <charconv>
#include <cstdio>
#include <optional>

using namespace qv;
using namespace qv::marketdata;

namespace {

// Writes the UTF-8 bytes by length, so a percent sign or a zero byte in a reason passes through
// unchanged. The flush after each line lets a reader on a pipe see progress while the fetch still
// runs.
void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Gives back 2 so that main can return the call itself. The other statuses are 0 for a finished
// fetch and 1 for one that failed or was cancelled.
int usage(const QString& problem)
{
    std::fprintf(stderr,
                 "qvdata: %s\nusage: qvdata fetch [--source NAME [--direct]] --start YYYY-MM-DD --end YYYY-MM-DD "
                 "[--bars] TICKER...\n       qvdata sources\n",
                 problem.toUtf8().constData());
    return 2;
}

// The shortest text that reads back as the same float, whatever the locale.
QString number(float value)
{
    char buffer[32];
    // to_chars writes no terminating zero, so the length has to come from result.ptr. A float 0.1
    // gives "0.1", not the longer digits of its double value, and 32 characters hold the shortest
    // form of any float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString day(const CalendarDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Turns the factory's callbacks into tab-separated lines whose first field names the event. The
// three closing callbacks (finish, failed, cancel) also end the event loop, and the number they
// pass to exit becomes the program's status.
class Printer : public DataSetFactoryDelegate {
public:
    explicit Printer(bool bars) : bars_(bars) {}

    void dataSetFactoryDidBeginCreatingDataSets(DataSetFactory&) override { printLine(QStringLiteral("begin")); }
    void dataSetFactoryDidMakeProgressCreatingDataSets(DataSetFactory&, float percent) override
    {
        printLine(QStringLiteral("progress\t") + QString::number(percent, 'g', 6));
    }
    // Concerns one stock only and does not end the loop: a run can print "fail" lines and still
    // finish with status 0.
    void dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory&, const QString& stockName,
                                                          const QString& reason) override
    {
        printLine(QStringLiteral("fail\t") + stockName + QLatin1Char('\t') + reason);
    }
    void dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory) override
    {
        printLine(QStringLiteral("finish"));
        for (const PriceDataSetPtr& set : factory.availablePriceDataSets()) {
            // An empty set has no first or last date to ask for. Its two date fields stay empty,
            // so the line keeps its five columns.
            const bool empty = set->numberOfEntries() == 0;
            printLine(QStringList{QStringLiteral("set"), set->stock().tickerString(),
                                  QString::number(set->numberOfEntries()),
                                  empty ? QString() : day(set->firstDateInSet()),
                                  empty ? QString() : day(set->lastDateInSet())}
                          .join(QLatin1Char('\t')));
            if (!bars_) continue;
            for (const PriceDataEntry& e : set->entries())
                printLine(QStringList{QStringLiteral("bar"), day(e.date), number(e.open), number(e.high),
                                      number(e.low), number(e.close), QString::number(e.volume)}
                              .join(QLatin1Char('\t')));
        }
        // Makes app.exec() in main return 0. It comes after the sets are printed, while the
        // factory that holds them is still there.
        QCoreApplication::exit(0);
    }
    void dataSetFactoryDidFailCreatingDataSetsWithReason(DataSetFactory&, const QString& reason) override
    {
        printLine(QStringLiteral("failed\t") + reason);
        QCoreApplication::exit(1);
    }
    void dataSetFactoryDidCancelCreatingDataSets(DataSetFactory&) override
    {
        printLine(QStringLiteral("cancel"));
        QCoreApplication::exit(1);
    }

private:
    bool bars_;
};

// Gives nothing for text in another form and for days that do not exist, such as 2023-02-30; main
// reports either as a bad date.
std::optional<CalendarDate> readDay(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    return midnight(date);
}

QString yesNo(bool answer)
{
    return answer ? QStringLiteral("yes") : QStringLiteral("no");
}

// After the name come the answers for splits, for dividends and for both together, in that order.
// It needs no event loop, as it only asks the registered classes.
int listSources()
{
    for (const QString& name : DataSetFactory::availableDataSourceNames()) {
        const DataSourceClass* cls = DataSetFactory::registeredClassForDataSourceName(name);
        printLine(QStringList{QStringLiteral("source"), name, yesNo(cls->canAdjustForSplits()),
                              yesNo(cls->canAdjustForDividends()), yesNo(cls->canAdjustForSplitsAndDividends())}
                      .join(QLatin1Char('\t')));
    }
    return 0;
}

// The named source alone, adjusting as the user defaults say and storing nothing.
std::shared_ptr<DataSetFactory> directSource(const QString& name)
{
    // An unregistered name gives a null pointer, which main turns into a usage message.
    const DataSourceClass* cls = DataSetFactory::registeredClassForDataSourceName(name);
    if (!cls) return nullptr;
    const std::shared_ptr<SingleSourceDataSetFactory> source = cls->create();
    const int adjustment = UserDefaults::standardUserDefaults().integerForKey(DataSetFactory::DataAdjustmentOptionKey);
    // The option counts 1 for splits, 2 for dividends and 3 for both; with any other number
    // neither adjustment is made.
    source->setAdjustsForSplits(adjustment == 1 || adjustment == 3);
    source->setAdjustsForDividends(adjustment == 2 || adjustment == 3);
    source->setAddsDataToSharedDatabase(false);
    return source;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Takes the command off the list, so that the loop below sees only options and tickers.
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QStringLiteral("sources") && args.isEmpty()) return listSources();
    if (command != QStringLiteral("fetch")) return usage(QStringLiteral("unknown command"));

    std::optional<QString> source;
    std::optional<CalendarDate> start, end;
    bool bars = false;
    bool direct = false;
    QStringList tickers;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option that needs a value but stands last matches none of the value branches and ends
        // at "unknown option": "fetch --start" is answered that way. A value is taken as it
        // stands, even when it begins with two dashes.
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--source") && hasValue) {
            source = args.at(++i);
        } else if (a == QStringLiteral("--start") && hasValue) {
            // Assigns and tests at once: an empty optional means an unreadable date. When the
            // option is repeated, the last date holds.
            if (!(start = readDay(args.at(++i)))) return usage(QStringLiteral("bad start date"));
        } else if (a == QStringLiteral("--end") && hasValue) {
            if (!(end = readDay(args.at(++i)))) return usage(QStringLiteral("bad end date"));
        } else if (a == QStringLiteral("--bars")) {
            bars = true;
        } else if (a == QStringLiteral("--direct")) {
            direct = true;
        } else if (a.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else {
            tickers << a;
        }
    }
    if (!start || !end) return usage(QStringLiteral("--start and --end are required"));
    if (direct && !source) return usage(QStringLiteral("--direct needs --source"));
    const StockList stockList(QStringLiteral("qvdata"), tickers.join(QLatin1Char(' ')));
    // Counted from the parsed list rather than from the arguments, because the date lists built
    // below need one entry for each stock.
    const auto count = static_cast<int>(stockList.stocks().size());
    if (count == 0) return usage(QStringLiteral("no ticker given"));

    // Has to come before a factory is made, since directSource reads the adjustment option from
    // the user defaults.
    MarketDataDefaults::registerDefaults();
    std::shared_ptr<DataSetFactory> factory;
    try {
        if (direct) {
            if (!(factory = directSource(*source))) return usage(QStringLiteral("no data source named ") + *source);
        } else {
            factory = source ? DataSetFactory::dataSetFactory(*source) : DataSetFactory::dataSetFactory();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "qvdata: %s: %s\n", e.name().toUtf8().constData(), e.reason().toUtf8().constData());
        return 2;
    }
    const auto printer = std::make_shared<Printer>(bars);
    // The printer is a local of main, so it outlives the event loop in which the callbacks arrive.
    factory->setDelegate(printer);
    // Starts the fetch from inside the event loop. QCoreApplication::exit does nothing before
    // exec() runs, so a factory that finished or failed at once would otherwise leave the program
    // waiting forever. Capturing by reference works because main stays in exec() meanwhile.
    QTimer::singleShot(0, &app, [&] {
        try {
            // Each stock gets the same bounds: three tickers make two lists of three equal dates.
            factory->createPriceDataSetsForStartDates(QList<DateBound>(count, *start), QList<DateBound>(count, *end),
                                                      stockList);
        } catch (const Exception& e) {
            // Caught here because an exception must not travel through Qt's event loop; exit(2)
            // gives the status that the same failure has while the factory is being made.
            std::fprintf(stderr, "qvdata: %s: %s\n", e.name().toUtf8().constData(), e.reason().toUtf8().constData());
            QCoreApplication::exit(2);
        }
    });
    const int status = app.exec();
    // Locals are destroyed in reverse order, which would take the printer before the factory. The
    // reset gives up main's hold on the factory while its delegate and the application still
    // exist.
    factory.reset();
    return status;
}
