// qvdata: fetches price data sets the way the application does and prints every report.
//
//   qvdata fetch [--source NAME] --start YYYY-MM-DD --end YYYY-MM-DD [--bars] TICKER...
//
// Without --source the user defaults choose the data source, as in the application.
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/DataSourceClass.h"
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

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage(const QString& problem)
{
    std::fprintf(stderr, "qvdata: %s\nusage: qvdata fetch [--source NAME] --start YYYY-MM-DD --end YYYY-MM-DD "
                         "[--bars] TICKER...\n",
                 problem.toUtf8().constData());
    return 2;
}

// The shortest text that reads back as the same float, whatever the locale.
QString number(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString day(const CalendarDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

class Printer : public DataSetFactoryDelegate {
public:
    explicit Printer(bool bars) : bars_(bars) {}

    void dataSetFactoryDidBeginCreatingDataSets(DataSetFactory&) override { printLine(QStringLiteral("begin")); }
    void dataSetFactoryDidMakeProgressCreatingDataSets(DataSetFactory&, float percent) override
    {
        printLine(QStringLiteral("progress\t") + QString::number(percent, 'g', 6));
    }
    void dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory&, const QString& stockName,
                                                          const QString& reason) override
    {
        printLine(QStringLiteral("fail\t") + stockName + QLatin1Char('\t') + reason);
    }
    void dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory) override
    {
        printLine(QStringLiteral("finish"));
        for (const PriceDataSetPtr& set : factory.availablePriceDataSets()) {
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

std::optional<CalendarDate> readDay(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    return midnight(date);
}

// The market-data defaults that the application registers at launch.
void registerApplicationDefaults()
{
    const QString source = DataSetFactory::defaultDataSourceName();
    const DataSourceClass* cls = DataSetFactory::registeredClassForDataSourceName(source);
    UserDefaults::standardUserDefaults().registerDefaults({
        {DataSetFactory::SelectedStockDataSourceKey, source},
        {DataSetFactory::DataAdjustmentOptionKey, cls && cls->canAdjustForSplitsAndDividends() ? 3 : 0},
        {DataSetFactory::DataRetrievalBehaviorKey, 0},
        {DataSetFactory::AddNewDataToDatabaseKey, 1},
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.takeFirst() != QStringLiteral("fetch")) return usage(QStringLiteral("unknown command"));

    std::optional<QString> source;
    std::optional<CalendarDate> start, end;
    bool bars = false;
    QStringList tickers;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--source") && hasValue) {
            source = args.at(++i);
        } else if (a == QStringLiteral("--start") && hasValue) {
            if (!(start = readDay(args.at(++i)))) return usage(QStringLiteral("bad start date"));
        } else if (a == QStringLiteral("--end") && hasValue) {
            if (!(end = readDay(args.at(++i)))) return usage(QStringLiteral("bad end date"));
        } else if (a == QStringLiteral("--bars")) {
            bars = true;
        } else if (a.startsWith(QStringLiteral("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else {
            tickers << a;
        }
    }
    if (!start || !end) return usage(QStringLiteral("--start and --end are required"));
    const StockList stockList(QStringLiteral("qvdata"), tickers.join(QLatin1Char(' ')));
    const auto count = static_cast<int>(stockList.stocks().size());
    if (count == 0) return usage(QStringLiteral("no ticker given"));

    registerApplicationDefaults();
    std::shared_ptr<DataSetFactory> factory;
    try {
        factory = source ? DataSetFactory::dataSetFactory(*source) : DataSetFactory::dataSetFactory();
    } catch (const Exception& e) {
        std::fprintf(stderr, "qvdata: %s: %s\n", e.name().toUtf8().constData(), e.reason().toUtf8().constData());
        return 2;
    }
    const auto printer = std::make_shared<Printer>(bars);
    factory->setDelegate(printer);
    QTimer::singleShot(0, &app, [&] {
        try {
            factory->createPriceDataSetsForStartDates(QList<DateBound>(count, *start), QList<DateBound>(count, *end),
                                                      stockList);
        } catch (const Exception& e) {
            std::fprintf(stderr, "qvdata: %s: %s\n", e.name().toUtf8().constData(), e.reason().toUtf8().constData());
            QCoreApplication::exit(2);
        }
    });
    const int status = app.exec();
    factory.reset();
    return status;
}
