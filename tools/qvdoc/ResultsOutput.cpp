/*
 * Prints what a results window shows for each pair of strategy and stock. It drives the window's
 * own two pop-ups, has the controller load the chosen pair, and then reads the summary table, the
 * detail table and the charts in that order. Each line goes to the caller's callback as a list of
 * fields whose first one tells its kind. The window is left on the last pair, and with either
 * pop-up empty nothing is printed.
 */
#include "ResultsOutput.h"

#include "app/DetailedResultsTableModel.h"
#include "app/ResultsWindow.h"
#include "app/ResultsWindowController.h"
#include "app/SummaryResultsTableModel.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTAttributes.h"
#include "plotting/NRTScatterPlot.h"

#include <QComboBox>

namespace qv::tools {

namespace {

// Keeps six significant digits: 1234567 becomes 1.23457e+06.
QString number(double value)
{
    return QString::asprintf("%.6g", value);
}

}  // namespace

void printResultsWindow(app::ResultsWindowController& results, const std::function<void(const QStringList&)>& printLine)
{
    using namespace qv::app;
    using namespace qv::plotting;
    ResultsWindow& window = results.window();
    QComboBox& strategies = *window.strategiesPopUp();
    QComboBox& stocks = *window.stocksPopUp();
    for (int s = 0; s < strategies.count(); ++s) {
        for (int t = 0; t < stocks.count(); ++t) {
            strategies.setCurrentIndex(s);
            stocks.setCurrentIndex(t);
            // Both pop-ups must be set before this load, as the models and charts read below
            // follow the current selection.
            results.loadResultsForCurrentSelection();
            printLine({QStringLiteral("choice"), strategies.currentText(), stocks.currentText()});

            const SummaryResultsTableModel& summary = results.summaryTableModel();
            // Looked up by identifier, so the order of the table's columns does not matter.
            const int label = summary.columnWithIdentifier(SummaryResultsTableModel::DescriptionColumn);
            const int value = summary.columnWithIdentifier(SummaryResultsTableModel::ValueColumn);
            for (int row = 0; row < summary.rowCount(); ++row)
                printLine({QStringLiteral("summary"), QString::number(row), summary.displayText(label, row),
                           summary.displayText(value, row)});

            const DetailedResultsTableModel& detail = results.detailedTableModel();
            for (int row = 0; row < detail.rowCount(); ++row) {
                QStringList fields{QStringLiteral("detail"), QString::number(row)};
                for (int column = 0; column < detail.columnCount(); ++column) {
                    // A span of 0 marks a cell covered by a neighbour's. Spans of 3, 0, 0, 1 give
                    // two texts, so detail lines can differ in length.
                    if (detail.spanForTableColumn(column, row) == 0) continue;
                    fields << detail.displayText(column, row);
                }
                printLine(fields);
            }

            // Top chart first, as the window stacks them.
            const auto charts = results.charts().chartViews();
            for (auto chart = charts.crbegin(); chart != charts.crend(); ++chart) {
                if (!*chart) continue;
                // A missing range is printed as 0 to 0, which keeps the number of fields constant.
                const auto x = NRTTwoNumbers((*chart)->attributeForKey(NRTBottomXAxisCoordinateRangeCA)).value_or(std::pair{0.0, 0.0});
                const auto y = NRTTwoNumbers((*chart)->attributeForKey(NRTLeftYAxisCoordinateRangeCA)).value_or(std::pair{0.0, 0.0});
                for (const auto& plot : (*chart)->plots()) {
                    int shown = 0;
                    for (const NRTScatterPlot::Cluster& cluster : plot->pullClusters())
                        if (cluster.shown) ++shown;
                    // The ranges belong to the chart, so its plots repeat them; a chart without
                    // plots prints no line.
                    printLine({QStringLiteral("plot"), (*chart)->attributeForKey(NRTTitleCA).toString(),
                               plot->identifier(), QString::number(shown), number(x.first), number(x.second),
                               number(y.first), number(y.second)});
                }
            }
        }
    }
}

}  // namespace qv::tools
