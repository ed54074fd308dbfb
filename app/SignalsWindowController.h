#pragma once

#include "expressions/Table.h"
#include "marketdata/PriceDataSet.h"
#include "marketdata/StockList.h"
#include "simulation/TradeStrategy.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace qv::marketdata {
class DataSetFactory;
}

namespace qv::app {

class SignalsWindow;

// The signals window: what each chosen strategy says for the trading day after the latest price
// data of every stock of one stock list. A request fetches recent prices through the configured
// data source, keeps the sets long enough for the strategies, runs the signal-generating
// analyzer on the main thread and shows its table. One window for the application; the document
// hands it the strategies and the stock list before it asks for signals.
class SignalsWindowController : public QObject {
    Q_OBJECT
public:
    static SignalsWindowController& sharedInstance();

    explicit SignalsWindowController(QObject* parent = nullptr);
    ~SignalsWindowController() override;

    SignalsWindow* window() const { return window_.get(); }
    void showWindow();

    const sim::TradeStrategyList& strategies() const { return strategies_; }
    void setStrategies(sim::TradeStrategyList strategies) { strategies_ = std::move(strategies); }
    const marketdata::StockList& stockList() const { return stockList_; }
    void setStockList(marketdata::StockList stockList) { stockList_ = std::move(stockList); }

    // Starts a request; an earlier one is let go and cancelled first, so only the latest can
    // fill the table.
    void generateAndDisplaySignals();
    // Closing the window cancels the current request.
    void windowWillClose();

    // The table of the last successful analysis (the analyzer's columns); nothing before.
    const std::optional<expr::Table>& signalsTable() const { return signalsTable_; }
    // The factory of the latest request; nothing before the first.
    const std::shared_ptr<marketdata::DataSetFactory>& dataSetFactory() const { return dataSetFactory_; }
    bool progressIndicatorIsAnimating() const { return progressIndicatorIsAnimating_; }

    // The most negative relative day any rule needs, or TIME_INDEPENDENT when no rule reads
    // price data; and the latest, likewise (which nothing uses).
    int32_t firstDayOfRequiredData() const;
    int32_t lastDayOfRequiredData() const;
    // Months of prices a request asks for: ceil(|first| / 20) + 6, with no days for
    // TIME_INDEPENDENT.
    static int monthsOfDataForFirstDay(int32_t firstDay);

    // ---- the table's data source ----
    int numberOfRowsInTableView() const;
    QVariant objectValueForTableColumn(const QString& columnIdentifier, int row) const;

    // Where a request's factory comes from: the configured source unless a caller (a tool that
    // names its source) says otherwise.
    using DataSetFactoryMaker = std::function<std::shared_ptr<marketdata::DataSetFactory>()>;
    void setDataSetFactoryMaker(DataSetFactoryMaker maker);

    // ---- the factory's reports (main thread) ----
    void dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory);
    void dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory);
    void dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory& factory, const QString& reason);

    static inline const QString FailedRetrievalTitle =
        QStringLiteral("Price data for one or more of the selected stocks could not be retrieved.");
    static inline const QString FailedRetrievalMessage = QStringLiteral(
        "This could be due to an invalid ticker, or a range of dates for which there was no trading. Also, check "
        "that the data source options in the Preferences panel are set correctly.");
    static inline const QString NotEnoughDataTitle = QStringLiteral(
        "Not enough price data could be retrieved to make signals for one or more of the selected stocks.");
    static inline const QString NotEnoughDataMessage = QStringLiteral(
        "The data provider probably does not have enough data to evaluate signals for one or more of the selected "
        "strategies for the stock list selected. Try selecting a different combination of strategies and stocks.");
    static inline const QString NoDataTitle = QStringLiteral(
        "A error has occurred while generating signals. The required data could not be retrieved from the selected "
        "data source.");
    static inline const QString ExpressionProblemTitle =
        QStringLiteral("There is a problem with one of the strategy expressions. ");
    static inline const QString UnexpectedErrorTitle = QStringLiteral("An unexpected error occurred.");
    static inline const QString UnexpectedErrorMessage = QStringLiteral(
        "This is probably a bug in the application. Try to generate the signals again, and if the problem "
        "persists, please report the problem so that it can be corrected in future versions. You can use the "
        "Console application to find more information about the problem.");

Q_SIGNALS:
    // The table on view changed.
    void signalsTableChanged();
    // A request has ended: finished (with or without a new table), failed or cancelled.
    void requestEnded();

private:
    class FactoryDelegate;

    void _setDataSetFactory(std::shared_ptr<marketdata::DataSetFactory> factory);
    void _setSignalsTable(expr::Table table);
    void _downloadData();
    QList<marketdata::PriceDataSetPtr> _getValidDataSets();
    void _determineAndDisplaySignalsForPriceDataSets(const QList<marketdata::PriceDataSetPtr>& priceDataSets);
    void _reportErrorToUserWithTitle(const QString& title, const QString& reason);
    void setProgressIndicatorAnimating(bool animating);
    bool isCurrent(const marketdata::DataSetFactory& factory) const { return &factory == dataSetFactory_.get(); }

    sim::TradeStrategyList strategies_;
    marketdata::StockList stockList_;
    std::shared_ptr<marketdata::DataSetFactory> dataSetFactory_;
    std::optional<expr::Table> signalsTable_;
    std::shared_ptr<FactoryDelegate> delegate_;
    DataSetFactoryMaker dataSetFactoryMaker_;
    bool progressIndicatorIsAnimating_ = false;
    std::unique_ptr<SignalsWindow> window_;
};

}  // namespace qv::app
