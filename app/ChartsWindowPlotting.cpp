// One plotting cycle of the charts window: checking the visible plots, requesting the stock's
// prices, evaluating every visible plot day by day and handing the points to the chart.
#include "AlertPresenter.h"
#include "ChartsWindowController.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSetFactoryDelegate.h"
#include "marketdata/StockList.h"
#include "plotting/NRTSymbolClusterGraphic.h"

#include <QWidget>

namespace qv::app {

using namespace expr;
using marketdata::DataSetFactory;

// Forwards the reports of the controller's data requests while the controller lives.
class ChartsWindowController::FactoryReports : public marketdata::DataSetFactoryDelegate {
public:
    // The pointer is not owned. The constructing controller clears it through
    // detachFromDataSetFactory, after which all three reports below do nothing.
    explicit FactoryReports(ChartsWindowController* controller) : controller(controller) {}

    void dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory) override
    {
        if (controller) controller->dataSetFactoryDidFinishCreatingDataSets(factory);
    }
    void dataSetFactoryDidCancelCreatingDataSets(DataSetFactory& factory) override
    {
        if (controller) controller->dataSetFactoryDidCancelCreatingDataSets(factory);
    }
    void dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory& factory, const QString& stockName,
                                                          const QString& reason) override
    {
        if (controller) controller->dataSetFactoryDidFailCreatingDataSetForStockName(factory, stockName, reason);
    }

    // Null once the controller has detached; each report tests it before forwarding, because the
    // factory may still hold this delegate.
    ChartsWindowController* controller;
};

namespace {

const QString UnexpectedErrorTitle = QStringLiteral("An unexpected error occurred. Please report this as a bug.");

// Text of the given column in the table's first row, or an empty string when the table has no
// rows, so a failure that left no row still gives a title and a reason to show.
QString firstRowText(const Table& table, const QString& column)
{
    return table.numberOfRows() > 0 ? table.valueForColumnIdentifier(column, 0).toString() : QString();
}

// "The plot expression 'NAME' is invalid. REASON", the name and the reason never read as a format.
QString invalidExpressionTitle(const QString& name, const QString& reason)
{
    return QStringLiteral("The plot expression '%1' is invalid. %2").arg(name, reason);
}

}  // namespace

// Has to run before downloadData, which hands reports_ to each new factory as its delegate.
void ChartsWindowController::attachFactoryReports()
{
    reports_ = std::make_shared<FactoryReports>(this);
}

// The pointer is cleared before the cancel, so a cancellation reported from within that call no
// longer reaches the controller and cannot start endPlotting on it.
void ChartsWindowController::detachFromDataSetFactory()
{
    if (reports_) reports_->controller = nullptr;
    if (dataSetFactory_ && isPlotting_) dataSetFactory_->cancelDataSetCreation();
}

void ChartsWindowController::reportErrorToUserWithTitle(const QString& title, const QString& reason)
{
    // The presenter's sheet beeps as it shows.
    AlertPresenter::shared().showSheet(window_, title, reason);
}

// ---- the cycle ----

void ChartsWindowController::plot()
{
    // Nothing may leave the button's action; what the check does not catch is logged.
    try {
        // One button serves both ways: a press during a running cycle cancels it, any other press
        // starts one.
        if (isPlotting_) stopPlotting();
        else startPlotting();
    } catch (const std::exception& e) {
        // An Exception is logged with its own name and reason; any other standard exception has
        // only what() to offer and is logged under a general name.
        const auto* named = dynamic_cast<const Exception*>(&e);
        Log::write(QStringLiteral("Exception %1 raised while plotting: %2")
                       .arg(named ? named->name() : QStringLiteral("std::exception"),
                            named ? named->reason() : QString::fromLocal8Bit(e.what())));
        // A cycle that had begun needs the full ending, which also stops the progress animation
        // and clears isPlotting_. Before that point only the button has to be switched back off.
        if (isPlotting_) endPlotting();
        else {
            viewState_.plotButtonOn = false;
            Q_EMIT viewStateChanged();
        }
    }
}

// Reads the entries, checks the expressions and only then marks the cycle as running and requests
// data. From there on each way out goes through endPlotting.
void ChartsWindowController::startPlotting()
{
    extractDataFromViews();
    if (!setupPlotExpressions()) {
        viewState_.plotButtonOn = false;
        Q_EMIT viewStateChanged();
        return;
    }
    // The state is set before downloadData, because that call can end the cycle itself, for
    // instance on a wrong number of tickers. Setting isPlotting_ afterwards would leave it true
    // with nothing running.
    isPlotting_ = true;
    plottingIsCancelled_ = false;
    viewState_.plotButtonOn = true;
    setProgressAnimating(true);
    setPlotControlsEnabled(false);
    downloadData();
}

// Ends nothing by itself. The flag makes the day loop in calculatePlotData give up, and the
// factory's cancellation report leads to endPlotting.
void ChartsWindowController::stopPlotting()
{
    plottingIsCancelled_ = true;
    if (dataSetFactory_) dataSetFactory_->cancelDataSetCreation();
}

// The common end of finished, failed and cancelled cycles. The signal goes out last, so its
// receivers already find isPlotting_ false and may start another cycle.
void ChartsWindowController::endPlotting()
{
    updateViews();
    setProgressAnimating(false);
    isPlotting_ = false;
    Q_EMIT plottingDidEnd();
}

// Parses each visible plot's expression, checks its types and requires a float result, stopping at
// the first failure with one report. The trees are collected locally, so a failure leaves
// plotExpressionDictionary_ as it was.
bool ChartsWindowController::setupPlotExpressions()
{
    const ExpressionFactory& factory = ExpressionFactory::sharedExpressionFactory();
    PlotExpressions trees;
    for (const QString& name : plotNames_) {
        if (plotIsHidden(name)) continue;
        Table parseFailures({FailureReasonString, FailureExplanationString});
        const ExpressionPtr tree = factory.createExpressionFromString(plotExpression(name), parseFailures);
        if (!tree) {
            reportErrorToUserWithTitle(invalidExpressionTitle(name, firstRowText(parseFailures, FailureReasonString)),
                                       firstRowText(parseFailures, FailureExplanationString));
            return false;
        }
        Table typeFailures({FailureReasonString, FailureClassString, FailureExplanationString});
        if (!tree->validateExpressionTreeTypesWithFailureTable(typeFailures)) {
            reportErrorToUserWithTitle(invalidExpressionTitle(name, firstRowText(typeFailures, FailureReasonString)),
                                       firstRowText(typeFailures, FailureExplanationString));
            return false;
        }
        if (!tree->hasFloatValue()) {
            reportErrorToUserWithTitle(
                QStringLiteral("The plot expression '%1' has the wrong type.").arg(name),
                QStringLiteral("Expressions must have a floating point type in order to be plotted in the chart window."));
            return false;
        }
        trees.insert(name, tree);
    }
    plotExpressionDictionary_ = trees;
    return true;
}

// Builds a new factory for each cycle and starts the request; the result comes back through the
// delegate reports. A failure before the request is made brings no report, so those paths call
// endPlotting themselves.
void ChartsWindowController::downloadData()
{
    // Dropped first, so that if creating the new factory throws, the member is null and not the
    // factory of an earlier cycle.
    dataSetFactory_.reset();
    try {
        dataSetFactory_ = dataSetFactoryProvider_ ? dataSetFactoryProvider_() : DataSetFactory::dataSetFactory();
    } catch (const Exception& e) {
        // A data-source setting the factory refuses.
        reportErrorToUserWithTitle(QStringLiteral("An error has occurred while downloading the data for the charts."),
                                   e.reason());
        endPlotting();
        return;
    }
    // Set before the request starts, so that a report made during the call itself is not lost.
    dataSetFactory_->setDelegate(reports_);
    const marketdata::StockList stockList(QString(QLatin1String("")), stockString_);
    if (stockList.stocks().size() != 1) {
        reportErrorToUserWithTitle(QStringLiteral("Wrong number of stock tickers entered."),
                                   QStringLiteral("A single valid stock ticker must be entered in the stock text field."));
        endPlotting();
        return;
    }
    dataSetFactory_->createPriceDataSetsForStartDates({startDate_}, {endDate_}, stockList);
}

// Tells whether the first data set exists and has at least one entry, and reports to the user if
// not. The callers of first() on this list rely on it having passed.
bool ChartsWindowController::checkValidityOfDownloadedData()
{
    const QList<marketdata::PriceDataSetPtr>& sets = dataSetFactory_->availablePriceDataSets();
    if (!sets.isEmpty() && sets.first() && sets.first()->numberOfEntries() > 0) return true;
    reportErrorToUserWithTitle(
        QStringLiteral("No price data for the stock could be retrieved."),
        QStringLiteral("This could be due to an invalid ticker, or there may not have been any trading in the range of "
                       "dates specified. Also, check that you have selected the correct data source settings in the "
                       "Preferences panel."));
    return false;
}

// Evaluates every visible plot over the days its expression can be computed for. Points are
// gathered in a local result and stored only when all plots succeed, so an error or a cancel keeps
// the points of the last plotting.
bool ChartsWindowController::calculatePlotData()
{
    const marketdata::PriceDataSet* set = currentPriceDataSet_.get();
    if (!set) return false;
    PlotValues results;
    try {
        const int64_t entries = int64_t(set->numberOfEntries());
        for (const QString& name : plotNames_) {
            if (plotIsHidden(name)) continue;
            const ExpressionPtr tree = plotExpressionDictionary_.value(name);
            if (!tree) continue;  // cannot happen: the controls stay disabled while plotting
            EvaluationDictionary dictionary(set);
            // A check that passes adds no row, so one table serves every check of the plot.
            Table failures = Table::failureTable();
            const auto invalid = [&] {
                reportErrorToUserWithTitle(invalidExpressionTitle(name, firstRowText(failures, FailureReasonString)),
                                           firstRowText(failures, FailureExplanationString));
                return false;
            };
            // Checked once before the required range is asked for and again for each day, since
            // the values depend on the day index.
            if (!tree->validateExpressionTreeValuesForDictionary(dictionary, failures)) return invalid();
            const int64_t first = MinOfDayIndexes(0, tree->firstDayOfRequiredDataForDictionary(dictionary));
            const int64_t last = MaxOfDayIndexes(0, tree->lastDayOfRequiredDataForDictionary(dictionary));
            // Days at both ends lack the data the expression reaches for and are left out. With
            // first = -20, last = 5 and 100 entries, days is 75 and the loop runs from 20 to 94:
            // day 20 reaches back to entry 0, day 94 forward to entry 99. An expression needing
            // more days than there are gives 0 and an empty plot.
            const int64_t days = std::max<int64_t>(0, first + entries - last);
            QList<PlotPoint> points;
            points.reserve(1000);
            for (int64_t day = -first; day < -first + days; ++day) {
                // A cancel returns without a message; the caller still ends the cycle.
                if (plottingIsCancelled_) return false;
                dictionary.setDayIndex(int32_t(day));
                if (!tree->validateExpressionTreeValuesForDictionary(dictionary, failures)) return invalid();
                const float value = tree->floatValueForDictionary(dictionary);
                // The day index is the entry's position in the set. The export matches it against
                // the row number with a cursor that only moves forward, so points must be appended
                // in ascending order.
                points.append(PlotPoint{int32_t(day), value, set->dataEntryAtIndex(size_t(day)).date});
            }
            results.insert(name, points);
        }
    } catch (const Exception& e) {
        reportErrorToUserWithTitle(UnexpectedErrorTitle, e.reason());
        return false;
    } catch (const std::exception& e) {
        reportErrorToUserWithTitle(UnexpectedErrorTitle, QString::fromLocal8Bit(e.what()));
        return false;
    }
    plotValueArraysDict_ = results;
    return true;
}

// Called only after calculatePlotData succeeded, so the plots find their points when the chart
// asks for them. The dates come from the same first data set that the points' day indexes refer
// to.
void ChartsWindowController::setupChartsForAvailableData()
{
    chartPlots_.clear();
    for (const auto& plot : createPlots()) {
        plot->setDataSource(this);
        chartPlots_.append(plot);
    }
    chartCalendarDates_ = dataSetFactory_->availablePriceDataSets().first()->calendarDates();
    Q_EMIT chartChanged();
}

QList<std::shared_ptr<plotting::NRTScatterPlot>> ChartsWindowController::createPlots()
{
    QList<std::shared_ptr<plotting::NRTScatterPlot>> plots;
    for (const QString& name : plotNames_) {
        if (plotIsHidden(name)) continue;
        // The name becomes the plot's identifier, the key under which the data source methods
        // below look up its points.
        auto plot = std::make_shared<plotting::NRTScatterPlot>(name, this);
        plot->setAttribute(plotColor(name), plotting::NRTLineColorAttrib);
        plot->setConnectPoints(true);
        plot->setClusterGraphic(std::make_shared<plotting::NRTSymbolClusterGraphic>());
        plots.append(std::move(plot));
    }
    return plots;
}

// ---- the data request's reports ----

void ChartsWindowController::dataSetFactoryDidFinishCreatingDataSets(DataSetFactory& factory)
{
    // A report from a factory that is not the controller's own must not touch or end the current
    // cycle.
    if (!isOwnFactory(factory)) return;
    if (checkValidityOfDownloadedData()) {
        currentPriceDataSet_ = factory.availablePriceDataSets().first();
        if (calculatePlotData()) setupChartsForAvailableData();
    }
    // Reached whether the check, the calculation or neither failed, so the controls come back in
    // each case.
    endPlotting();
}

void ChartsWindowController::dataSetFactoryDidCancelCreatingDataSets(DataSetFactory& factory)
{
    if (!isOwnFactory(factory)) return;
    endPlotting();
}

void ChartsWindowController::dataSetFactoryDidFailCreatingDataSetForStockName(DataSetFactory& factory,
                                                                              const QString& stockName,
                                                                              const QString& reason)
{
    (void)stockName;
    if (!isOwnFactory(factory)) return;
    reportErrorToUserWithTitle(QStringLiteral("An error has occurred while downloading the data for the charts."),
                               reason);
    endPlotting();
}

// ---- the chart's data source ----

unsigned ChartsWindowController::numberOfDataClustersForPlot(const plotting::NRTScatterPlot& plot)
{
    // A plot with no stored points counts as having zero clusters.
    const auto it = plotValueArraysDict_.constFind(plot.identifier());
    return it == plotValueArraysDict_.constEnd() ? 0u : unsigned(it->size());
}

QVariantMap ChartsWindowController::clusterCoordinatesForPlot(const plotting::NRTScatterPlot& plot, unsigned index)
{
    // Asked while the chart paints: a plot without points gives nothing instead of raising.
    const auto it = plotValueArraysDict_.constFind(plot.identifier());
    if (it == plotValueArraysDict_.constEnd()) {
        Log::write(QStringLiteral("Data array was nil"));
        return {};
    }
    // Guards the at() below, which requires an index within the list.
    if (index >= unsigned(it->size())) return {};
    return it->at(qsizetype(index)).dictionary();
}

}  // namespace qv::app
