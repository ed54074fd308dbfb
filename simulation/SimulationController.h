#pragma once

#include "SimulatingAnalyzer.h"
#include "SimulationMainController.h"
#include "TradingConfigAnalyzerDelegate.h"
#include "TradingSpecs.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/StockList.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qv::sim {

class ThreadWorker;

// Carries out one run for a document: downloads a price data set per stock of the stock list,
// keeps the sets that hold data, and runs a simulating analyzer over them on a worker thread,
// reporting texts, progress, failures and the end of the run to the document on the main
// thread. Every run ends with exactly one of the document's two end calls. In download-only
// mode the run ends after the download. A controller serves one run; it is always held by a
// std::shared_ptr (made with initWithMainController), and everything but the analysis and its
// progress reports happens on the main thread.
class SimulationController : public marketdata::DataSetFactoryDelegate,
                             public TradingConfigAnalyzerDelegate,
                             public std::enable_shared_from_this<SimulationController> {
public:
    using DataSetFactoryProvider = std::function<std::shared_ptr<marketdata::DataSetFactory>()>;

    static std::shared_ptr<SimulationController> initWithMainController(SimulationMainController* mainController);
    ~SimulationController() override;

    // Each setter keeps its own copy; the strategies are shared.
    const TradingSpecs& tradingSpecs() const { return tradingSpecs_; }
    void setTradingSpecs(const TradingSpecs& specs) { tradingSpecs_ = specs; }
    const DateBound& startDate() const { return startDate_; }
    void setStartDate(const DateBound& date) { startDate_ = date; }
    const DateBound& finishingDate() const { return finishingDate_; }
    void setFinishingDate(const DateBound& date) { finishingDate_ = date; }
    float initialInvestment() const { return initialInvestment_; }
    void setInitialInvestment(float investment) { initialInvestment_ = investment; }
    bool stopsAfterDownload() const { return stopsAfterDownload_; }
    void setStopsAfterDownload(bool stops) { stopsAfterDownload_ = stops; }
    const TradeStrategyList& simulationStrategies() const { return simulationStrategies_; }
    void setSimulationStrategies(TradeStrategyList strategies) { simulationStrategies_ = std::move(strategies); }
    const marketdata::StockList& stockList() const { return stockList_; }
    void setStockList(const marketdata::StockList& list) { stockList_ = list; }

    // Where the download's factory comes from; the configured data source unless set.
    void setDataSetFactoryProvider(DataSetFactoryProvider provider) { dataSetFactoryProvider_ = std::move(provider); }

    void runSimulation();
    // Any time after runSimulation; a stop hides any later failure from the user.
    void stopSimulation();

    // The analyzer once made, and the sets kept for it.
    const std::shared_ptr<SimulatingAnalyzer>& simulatingAnalyzer() const { return simulatingAnalyzer_; }
    const PriceDataSetList& priceDataSets() const { return pdsArray_; }

    // The data-set factory's reports (main thread).
    void dataSetFactoryDidMakeProgressCreatingDataSets(marketdata::DataSetFactory& factory, float percent) override;
    void dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory) override;
    void dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory) override;
    void dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory& factory,
                                                         const QString& reason) override;
    // The analyzer's progress (worker thread), handed on in order to the main thread.
    void tradingConfigAnalyzerDidMakeProgress(double percent) override;

    // The texts a run shows.
    static inline const QString RetrievingDataText = QStringLiteral("Retrieving data...");
    static inline const QString RunningSimulationText = QStringLiteral("Running simulation...");
    static inline const QString PartialDownloadTitle = QStringLiteral("Price data for some stocks could not be retrieved.");
    static inline const QString PartialDownloadReason = QStringLiteral(
        "This could be due to an invalid ticker, or a range of dates for which there was no trading. Also, check "
        "that you have selected the correct data source settings in the Preferences panel.");
    static inline const QString PartialDownloadErrorsIntroduction =
        QStringLiteral("\n\nThe following error(s) were encountered:\n");
    static inline const QString DownloadErrorTitle = QStringLiteral("Download Error");
    static inline const QString ExpressionProblemTitle =
        QStringLiteral("There is a problem with one or more of the strategy expressions.");
    static inline const QString UnexpectedErrorTitle = QStringLiteral("An unexpected error occurred.");
    static inline const QString UnexpectedErrorExplanation = QStringLiteral(
        "This is probably a bug in the application. Try to run the simulation again, and if the problem persists, "
        "please report it so that it can be corrected in future versions. You can use the Console application to "
        "find more information about the problem.");

private:
    enum class State { Created, Downloading, Analysing, Ended };

    explicit SimulationController(SimulationMainController* mainController);

    void downloadData();
    // On the worker thread.
    void performSimulationInWorkerThread();
    void simulationDidFinish();
    void updateProgressIndicator(double percent);
    void drainProgress();
    void setSimulationShouldStop(bool stop) { simulationShouldStop_.store(stop, std::memory_order_release); }
    bool simulationShouldStop() const { return simulationShouldStop_.load(std::memory_order_acquire); }
    void endRun(bool finished);

    // Calls the document, unless it is gone.
    template <class Call> void tellDocument(Call&& call)
    {
        if (const auto alive = mainControllerLifetime_.lock()) call(*mainController_);
    }

    TradingSpecs tradingSpecs_;
    marketdata::StockList stockList_;
    DateBound startDate_;
    DateBound finishingDate_;
    float initialInvestment_ = 0.0f;
    bool stopsAfterDownload_ = false;
    std::shared_ptr<SimulatingAnalyzer> simulatingAnalyzer_;
    std::shared_ptr<marketdata::DataSetFactory> dataSetFactory_;
    TradeStrategyList simulationStrategies_;
    PriceDataSetList pdsArray_;
    // Written on the main thread; read there and by the analysis, which never clears it.
    std::atomic<bool> simulationShouldStop_{false};
    // Written on the worker thread before the end call, read during it.
    bool simulationDidFail_ = false;
    QString userErrorTitle_;
    QString userErrorExplanation_;
    SimulationMainController* mainController_;
    std::weak_ptr<const void> mainControllerLifetime_;

    State state_ = State::Created;
    DataSetFactoryProvider dataSetFactoryProvider_;
    std::shared_ptr<ThreadWorker> worker_;
    // Percentages on their way to the main thread: the worker appends, the main thread drains.
    std::mutex progressMutex_;
    std::vector<double> pendingProgress_;
    std::vector<double> drainingProgress_;
};

}  // namespace qv::sim
