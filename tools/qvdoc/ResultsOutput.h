#pragma once

#include <QStringList>
#include <functional>

namespace qv::app {
class ResultsWindowController;
}

namespace qv::tools {

// Prints what the results window shows, pair by pair in the choosers' order: a "choice" line,
// then the summary rows, the detailed rows and the chart plots of the pair, each as one line of
// fields handed to the printer; texts as the window shows them, as they stand.
void printResultsWindow(app::ResultsWindowController& results, const std::function<void(const QStringList&)>& printLine);

}  // namespace qv::tools
