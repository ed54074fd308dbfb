/*
 * Drives one run from download through analysis to a single end report, moving state_ forward from
 * Created by way of Downloading and Analysing to Ended; a run that ends early goes straight to
 * Ended. The factory's callbacks and the worker's end call check state_ first, so a report that
 * arrives in the wrong phase is dropped. The worker leaves failure texts in fields that the end
 * call reads on the main thread, while percentages cross over through a locked list. Stopping
 * raises flags and cancels the download, and the end then follows through the usual callbacks.
 */
#include "SimulationController.h"

#include "ThreadWorker.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "foundation/MainThread.h"
#include "expressions/ExpressionConstants.h"

namespace qv::sim {

std::shared_ptr<SimulationController> SimulationController::initWithMainController(SimulationMainController* mainController)
{
    // std::make_shared cannot reach the private constructor, hence the plain new. The shared
    // pointer has to exist before runSimulation, which calls shared_from_this.
    return std::shared_ptr<SimulationController>(new SimulationController(mainController));
}

// A null main controller leaves the lifetime token empty, so tellDocument finds nothing to lock
// and calls nobody.
SimulationController::SimulationController(SimulationMainController* mainController)
    : mainController_(mainController),
      mainControllerLifetime_(mainController ? mainController->lifetimeToken() : std::weak_ptr<const void>()),
      dataSetFactoryProvider_([] { return marketdata::DataSetFactory::dataSetFactory(); })
{
}

SimulationController::~SimulationController() = default;

void SimulationController::runSimulation()
{
    if (state_ != State::Created) return;  // a controller serves one run
    const std::shared_ptr<SimulationController> keep = shared_from_this();
    if (simulatingAnalyzer_) simulatingAnalyzer_->setAnalysisShouldStop(false);
    // Set before the download starts, because the callbacks ignore a factory that reports in any
    // other state, even from within the create call.
    state_ = State::Downloading;
    tellDocument([](SimulationMainController& d) { d.setProgressIndictorTextField(RetrievingDataText); });
    try {
        downloadData();
    } catch (const Exception& e) {
        // The configured source could not be made (an unknown retrieval setting, say).
        if (state_ != State::Downloading) return;
        // The state is still Downloading here, so no callback has ended the run and this path must
        // send the end call itself.
        tellDocument([&](SimulationMainController& d) { d.reportErrorToUserWithTitle(DownloadErrorTitle, e.reason()); });
        endRun(false);
    }
}

void SimulationController::downloadData()
{
    const qsizetype count = stockList_.stocks().size();
    if (count == 0) {
        // A factory asked for no stock would never report: no stock yields data.
        tellDocument([](SimulationMainController& d) {
            d.reportErrorToUserWithTitle(DownloadErrorTitle, marketdata::DataSetFactory::NoDataSetsCreatedReason);
        });
        endRun(false);
        return;
    }
    dataSetFactory_ = dataSetFactoryProvider_();
    dataSetFactory_->setDelegate(shared_from_this());
    // The factory takes one start and one finishing date per stock: three stocks give two lists of
    // three equal dates.
    dataSetFactory_->createPriceDataSetsForStartDates(QList<DateBound>(count, startDate_),
                                                      QList<DateBound>(count, finishingDate_), stockList_);
}

void SimulationController::dataSetFactoryDidMakeProgressCreatingDataSets(marketdata::DataSetFactory&, float percent)
{
    if (state_ != State::Downloading) return;
    tellDocument([&](SimulationMainController& d) { d.setSimulationProgress(percent); });
}

void SimulationController::dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory)
{
    if (state_ != State::Downloading) return;
    PriceDataSetList kept;
    for (const marketdata::PriceDataSetPtr& set : factory.availablePriceDataSets())
        if (set && set->numberOfEntries() > 0) kept << set;
    // Missing data is reported but does not end the run: with five sets of which one is empty, the
    // user sees the message and the analysis goes on with four. Failures named by the factory
    // trigger the same message even if no set was dropped.
    if (kept.size() < factory.availablePriceDataSets().size() || factory.failuresDidOccur()) {
        QString reason = PartialDownloadReason;
        if (factory.failuresDidOccur())
            reason += PartialDownloadErrorsIntroduction + factory.failureReasons().join(u'\n');
        tellDocument([&](SimulationMainController& d) { d.reportErrorToUserWithTitle(PartialDownloadTitle, reason); });
    }
    // Stored before the download-only exit, so that priceDataSets() also serves a run that ends
    // there.
    pdsArray_ = kept;
    if (stopsAfterDownload_) {
        endRun(false);
        return;
    }

    auto account = std::make_shared<TradingAccount>();
    account->setBalance(initialInvestment_);
    simulatingAnalyzer_ = std::make_shared<SimulatingAnalyzer>(simulationStrategies_, tradingSpecs_, account, pdsArray_);
    QV_ASSERT(simulatingAnalyzer_ != nullptr, QStringLiteral("Creation of _simulatingAnalyzer failed."));
    simulatingAnalyzer_->setDelegate(this);
    // analyze() starts by clearing the analyzer's own stop flag, which would lose a stop requested
    // before the worker gets going. This shared flag survives that.
    simulatingAnalyzer_->setExternalStopFlag(&simulationShouldStop_);
    tellDocument([](SimulationMainController& d) {
        d.setProgressIndictorTextField(RunningSimulationText);
        d.setSimulationProgress(0.0);
    });
    state_ = State::Analysing;
    // The worker holds the controller until the end call has returned.
    const std::shared_ptr<SimulationController> self = shared_from_this();
    worker_ = ThreadWorker::workOn(
        self, QStringLiteral("SimulationController"),
        [this](std::any&, ThreadWorker&) {
            performSimulationInWorkerThread();
            return std::any();
        },
        QStringLiteral("_performSimulationInWorkerThreadWithObject:andMainThreadProxy:"), std::any(),
        [this](std::any&) { simulationDidFinish(); });
}

void SimulationController::dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory&)
{
    if (state_ != State::Downloading) return;
    endRun(false);
}

void SimulationController::dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory&,
                                                                           const QString& reason)
{
    if (state_ != State::Downloading) return;
    tellDocument([&](SimulationMainController& d) { d.reportErrorToUserWithTitle(DownloadErrorTitle, reason); });
    endRun(false);
}

void SimulationController::performSimulationInWorkerThread()
{
    simulationDidFail_ = false;
    if (simulationShouldStop()) return;
    auto fail = [this](const QString& name, const QString& reason) {
        simulationDidFail_ = true;
        // Errors in an expression are the user's to correct, so their reason is shown as it
        // stands. Other failures get a general text, and their name and reason go to the log.
        if (name == expr::ExceptionName::BadlyFormedExpression || name == expr::ExceptionName::DivideByZeroError) {
            userErrorTitle_ = ExpressionProblemTitle;
            userErrorExplanation_ = reason;
            return;
        }
        userErrorTitle_ = UnexpectedErrorTitle;
        userErrorExplanation_ = UnexpectedErrorExplanation;
        Log::write(QStringLiteral("\nQuorvane reports: Failure in _performSimulationInWorkerThreadWithObject:...\n%1\n%2")
                       .arg(name, reason));
    };
    // A stop raised inside analyze() is swallowed there and returns normally, so what lands in
    // these handlers is recorded as a failure.
    try {
        simulatingAnalyzer_->analyze();
    } catch (const Exception& e) {
        fail(e.name(), e.reason());
    } catch (const std::exception& e) {
        fail(QStringLiteral("std::exception"), QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("UnknownException"), QString());
    }
}

void SimulationController::simulationDidFinish()
{
    if (state_ != State::Analysing) return;
    // Tested before the failure flag, so a stopped run ends without an error message even if the
    // analysis also failed.
    if (simulationShouldStop()) {
        endRun(false);
    } else if (!simulationDidFail_) {
        QV_ASSERT(simulatingAnalyzer_ != nullptr, QStringLiteral("Simulator was nil"));
        endRun(true);
        tellDocument([](SimulationMainController& d) { d.resetProgressIndicatorViews(); });
    } else {
        // The end call comes before the error message here, the reverse of the download failures.
        // The texts are still readable afterwards because the worker keeps this controller alive.
        endRun(false);
        tellDocument([this](SimulationMainController& d) {
            d.reportErrorToUserWithTitle(userErrorTitle_, userErrorExplanation_);
        });
    }
}

void SimulationController::tradingConfigAnalyzerDidMakeProgress(double percent)
{
    bool first;
    {
        std::lock_guard lock(progressMutex_);
        // Read before the append: if 10, 11 and 12 arrive ahead of the drain, only 10 finds the
        // list empty and posts.
        first = pendingProgress_.empty();
        pendingProgress_.push_back(percent);
    }
    // One drain serves every percentage that arrives before it runs; the end call travels the
    // same queue after it, so every percentage reaches the document before the end.
    if (first) MainThread::post([self = shared_from_this()] { self->drainProgress(); });
}

void SimulationController::drainProgress()
{
    {
        // Only the swap happens under the lock, so the worker does not wait while the document
        // updates. The list swapped in was cleared by the previous drain, so the next percentage
        // posts a new one.
        std::lock_guard lock(progressMutex_);
        drainingProgress_.swap(pendingProgress_);
    }
    for (const double percent : drainingProgress_) updateProgressIndicator(percent);
    drainingProgress_.clear();
}

void SimulationController::updateProgressIndicator(double percent)
{
    // Percentages still queued when a stop arrives are dropped, or they would undo the reset of
    // the progress views.
    if (simulationShouldStop()) return;
    tellDocument([&](SimulationMainController& d) { d.setSimulationProgress(percent); });
}

void SimulationController::stopSimulation()
{
    // Cancelling can lead to endRun within this call, where the document may release the
    // controller.
    const std::shared_ptr<SimulationController> keep = shared_from_this();
    setSimulationShouldStop(true);
    tellDocument([](SimulationMainController& d) { d.resetProgressIndicatorViews(); });
    if (simulatingAnalyzer_) simulatingAnalyzer_->setAnalysisShouldStop(true);
    // While downloading, the factory reports the cancel at once, which ends the run.
    if (dataSetFactory_) dataSetFactory_->cancelDataSetCreation();
}

void SimulationController::endRun(bool finished)
{
    // The document may let go of its controller when it hears of the end.
    const std::shared_ptr<SimulationController> keep = shared_from_this();
    // Changed before the document is told, so that callbacks arriving during or after the end call
    // find the run over and cannot end it twice.
    state_ = State::Ended;
    SimulationController* self = this;
    tellDocument([&](SimulationMainController& d) {
        if (finished) d.simulationControllerDidFinishSimulating(self);
        else d.simulationControllerDidStopPrematurely(self);
    });
}

}  // namespace qv::sim
