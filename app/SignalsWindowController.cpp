/*
 * Runs a request for trading signals from price download to displayed table.
 * generateAndDisplaySignals starts a data set factory, whose reports come back through
 * FactoryDelegate; on success the usable data sets go to the analyzer and its result replaces
 * signalsTable_, which makes the model reload. dataSetFactory_ holds the request in progress or
 * the last one, and reports are checked against it before they take effect. Failures are shown as
 * sheets on the window and leave the previous table in place.
 */
#include "SignalsWindowController.h"

#include "AlertPresenter.h"
#include "SignalsTableModel.h"
#include "SignalsWindow.h"

#include "expressions/ExpressionConstants.h"
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "simulation/SignalGeneratingAnalyzer.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace qv::app {

// Hands the factory's reports to the controller. The factory holds it weakly, and a worker that
// is still running may keep it a little longer than the controller lives: the controller is
// then gone and the reports go nowhere.
class SignalsWindowController::FactoryDelegate : public marketdata::DataSetFactoryDelegate {
public:
    explicit FactoryDelegate(SignalsWindowController* owner) : owner_(owner) {}

    void dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory) override
    {
        if (owner_) owner_->dataSetFactoryDidFinishCreatingDataSets(factory);
    }
    void dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory) override
    {
        if (owner_) owner_->dataSetFactoryDidCancelCreatingDataSets(factory);
    }
    void dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory& factory,
                                                         const QString& reason) override
    {
        if (owner_) owner_->dataSetFactoryDidFailCreatingDataSetsWithReason(factory, reason);
    }

private:
    // Qt clears this pointer when the controller is destroyed, which the checks above rely on.
    QPointer<SignalsWindowController> owner_;
};

SignalsWindowController& SignalsWindowController::sharedInstance()
{
    // Created at the first call, which needs a running QApplication because the constructor builds
    // a window. It is not deleted here, so its destructor does not run at program exit.
    static SignalsWindowController* shared = new SignalsWindowController;
    return *shared;
}

SignalsWindowController::SignalsWindowController(QObject* parent)
    : QObject(parent), delegate_(std::make_shared<FactoryDelegate>(this))
{
    // Built in the constructor body, once the members exist: the window hands the model to its
    // table view, which asks this controller for its row count right away.
    auto* model = new SignalsTableModel(*this);
    window_ = std::make_unique<SignalsWindow>(model);
    connect(this, &SignalsWindowController::signalsTableChanged, model, &SignalsTableModel::reload);
    connect(window_.get(), &SignalsWindow::windowWillClose, this, &SignalsWindowController::windowWillClose);
}

SignalsWindowController::~SignalsWindowController()
{
    // The request ends with the controller; its late reports must not reach it.
    if (dataSetFactory_) {
        dataSetFactory_->setDelegate({});
        dataSetFactory_->cancelDataSetCreation();
    }
}

void SignalsWindowController::showWindow()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

int32_t SignalsWindowController::firstDayOfRequiredData() const
{
    // Without strategies the result stays TIME_INDEPENDENT, a marker rather than a day, which the
    // callers below treat as 0.
    int32_t first = expr::TIME_INDEPENDENT;
    for (const auto& strategy : strategies_)
        first = expr::MinOfDayIndexes(first, strategy->firstDayOfRequiredDataWithOrderOutcomeEvaluation(false));
    return first;
}

int32_t SignalsWindowController::lastDayOfRequiredData() const
{
    int32_t last = expr::TIME_INDEPENDENT;
    for (const auto& strategy : strategies_)
        last = expr::MaxOfDayIndexes(last, strategy->lastDayOfRequiredDataWithOrderOutcomeEvaluation(false));
    return last;
}

int SignalsWindowController::monthsOfDataForFirstDay(int32_t firstDay)
{
    // Widened to 64 bits before abs, because the most negative int32_t has no positive counterpart
    // in 32 bits.
    const int64_t first = firstDay == expr::TIME_INDEPENDENT ? 0 : firstDay;
    // One month per 20 days, rounded up, plus 6 in reserve: a first day of -50 gives 3 + 6 = 9
    // months, and TIME_INDEPENDENT gives 6.
    return int(std::ceil(double(std::abs(first)) / 20.0)) + 6;
}

void SignalsWindowController::setDataSetFactoryMaker(DataSetFactoryMaker maker)
{
    dataSetFactoryMaker_ = std::move(maker);
}

void SignalsWindowController::_setDataSetFactory(std::shared_ptr<marketdata::DataSetFactory> factory)
{
    dataSetFactory_ = std::move(factory);
}

void SignalsWindowController::_setSignalsTable(expr::Table table)
{
    // The table is stored before the signal goes out, because the model reads it again in
    // response.
    signalsTable_ = std::move(table);
    Q_EMIT signalsTableChanged();
}

void SignalsWindowController::setProgressIndicatorAnimating(bool animating)
{
    progressIndicatorIsAnimating_ = animating;
    window_->setProgressIndicatorAnimating(animating);
}

void SignalsWindowController::generateAndDisplaySignals()
{
    try {
        _downloadData();
    } catch (const Exception& e) {
        // A retrieval setting the factory refuses, for example.
        Log::write(QStringLiteral("Quorvane could not request the price data of the signals: %1: %2").arg(e.name(), e.reason()));
        // The previous request may have left the indicator running, and once detached it can no
        // longer stop it through a report.
        setProgressIndicatorAnimating(false);
        _reportErrorToUserWithTitle(UnexpectedErrorTitle, e.reason());
        Q_EMIT requestEnded();
    }
}

void SignalsWindowController::_downloadData()
{
    // Let go of the previous request first: none of its reports, late or not, reaches us again.
    if (const std::shared_ptr<marketdata::DataSetFactory> previous = dataSetFactory_) {
        // Detached before cancelling: a cancellation report delivered at once would arrive while
        // dataSetFactory_ still holds this old factory.
        previous->setDelegate({});
        previous->cancelDataSetCreation();
    }
    std::shared_ptr<marketdata::DataSetFactory> factory =
        dataSetFactoryMaker_ ? dataSetFactoryMaker_() : marketdata::DataSetFactory::dataSetFactory();
    // Delegate and dataSetFactory_ are both set before creation starts, so a report sent from
    // within that call already finds the new request in place.
    factory->setDelegate(delegate_);
    _setDataSetFactory(factory);

    // Everything up to the source's latest day, from far enough back for the earliest day any
    // rule reads.
    const int months = monthsOfDataForFirstDay(firstDayOfRequiredData());
    const CalendarDate start = Clock::now().addMonths(-months);
    const qsizetype count = stockList_.stocks().size();
    // Both lists run parallel to the stocks, with one start and one end per stock; std::nullopt
    // leaves the end open.
    factory->createPriceDataSetsForStartDates(QList<DateBound>(count, start), QList<DateBound>(count, std::nullopt),
                                              stockList_);
    setProgressIndicatorAnimating(true);
}

QList<marketdata::PriceDataSetPtr> SignalsWindowController::_getValidDataSets()
{
    const int32_t first = firstDayOfRequiredData();
    // For a first day of -30 a set needs 30 entries: 30 is kept, 29 counts as short. Empty sets
    // are dropped even when nothing is needed.
    const int64_t needed = first == expr::TIME_INDEPENDENT ? 0 : std::abs(int64_t(first));
    bool anyEmpty = false, anyShort = false;
    QList<marketdata::PriceDataSetPtr> kept;
    for (const marketdata::PriceDataSetPtr& set : dataSetFactory_->availablePriceDataSets()) {
        const auto entries = int64_t(set->numberOfEntries());
        if (entries == 0) anyEmpty = true;
        else if (entries < needed) anyShort = true;
        else kept.append(set);
    }
    // At most one sheet appears per request, and a failed retrieval takes precedence over short
    // data. The kept sets are analysed in either case.
    if (anyEmpty || dataSetFactory_->failuresDidOccur())
        _reportErrorToUserWithTitle(FailedRetrievalTitle, FailedRetrievalMessage);
    else if (anyShort)
        _reportErrorToUserWithTitle(NotEnoughDataTitle, NotEnoughDataMessage);
    return kept;
}

void SignalsWindowController::_determineAndDisplaySignalsForPriceDataSets(
    const QList<marketdata::PriceDataSetPtr>& priceDataSets)
{
    QString name, reason;
    try {
        sim::SignalGeneratingAnalyzer analyzer(strategies_, priceDataSets);
        analyzer.analyze();
        // A missing result raises an exception too, so it ends in the handler below and the old
        // table is not replaced.
        QV_ASSERT(analyzer.resultsTable().has_value(), QStringLiteral("Creation of SignalGeneratingAnalyzer failed."));
        _setSignalsTable(*analyzer.resultsTable());
        return;
    } catch (const Exception& e) {
        name = e.name();
        reason = e.reason();
    } catch (const std::exception& e) {
        name = QStringLiteral("std::exception");
        reason = QString::fromLocal8Bit(e.what());
    }
    // The table of the last successful analysis stays on view.
    if (name == u"BadlyFormedExpression" || name == u"DivideByZeroError") {
        _reportErrorToUserWithTitle(ExpressionProblemTitle, reason);
    } else {
        _reportErrorToUserWithTitle(UnexpectedErrorTitle, UnexpectedErrorMessage);
        Log::write(QStringLiteral("\nQuorvane reports: Failure in _determineAndDisplaySignals \n%1\n%2").arg(name, reason));
    }
}

void SignalsWindowController::_reportErrorToUserWithTitle(const QString& title, const QString& reason)
{
    AlertPresenter::shared().showSheet(window_.get(), title, reason);
}

void SignalsWindowController::dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory)
{
    // A report from a replaced request must not stop the new one's indicator or overwrite its
    // table.
    if (!isCurrent(factory)) return;
    setProgressIndicatorAnimating(false);
    _determineAndDisplaySignalsForPriceDataSets(_getValidDataSets());
    // Emitted last, so listeners find the new table, or the error report, already in place.
    Q_EMIT requestEnded();
}

void SignalsWindowController::dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory)
{
    if (!isCurrent(factory)) return;
    setProgressIndicatorAnimating(false);
    Q_EMIT requestEnded();
}

void SignalsWindowController::dataSetFactoryDidFailCreatingDataSetsWithReason(marketdata::DataSetFactory& factory,
                                                                              const QString& reason)
{
    if (!isCurrent(factory)) return;
    // Stopped on the next pass of the event loop, unless a new request has begun by then.
    QTimer::singleShot(0, this, [this, request = dataSetFactory_] {
        // A failure reported from inside createPriceDataSetsForStartDates comes before
        // _downloadData switches the indicator on, so stopping it immediately would be undone. The
        // captured pointer keeps the factory alive until then, so a new one cannot reuse its
        // address and pass for the same request.
        if (dataSetFactory_ == request) setProgressIndicatorAnimating(false);
    });
    _reportErrorToUserWithTitle(NoDataTitle, reason);
    Q_EMIT requestEnded();
}

void SignalsWindowController::windowWillClose()
{
    // The delegate stays attached here, unlike in the destructor, so a cancellation report can
    // still stop the indicator and emit requestEnded.
    if (dataSetFactory_) dataSetFactory_->cancelDataSetCreation();
}

int SignalsWindowController::numberOfRowsInTableView() const
{
    return signalsTable_ ? int(signalsTable_->numberOfRows()) : 0;
}

QVariant SignalsWindowController::objectValueForTableColumn(const QString& columnIdentifier, int row) const
{
    // Until a first analysis succeeds there is no table, and cells answer an invalid QVariant. The
    // row check also covers the model, which passes its row on unchecked.
    if (!signalsTable_ || row < 0 || row >= signalsTable_->numberOfRows()) return {};
    return signalsTable_->valueForColumnIdentifier(columnIdentifier, row);
}

}  // namespace qv::app
