#pragma once

// For the tools that link the application: a run of the document's simulation, as its command
// starts it.
#include "app/QVDocument.h"
#include "simulation/ThreadWorker.h"

#include <QApplication>

namespace qv::tools {

// Selects every strategy and the first stock list, starts the simulation as the document's run
// command does and waits until the run has ended and its worker thread has been taken back; at
// once when the document refused to start (and said why).
inline void runEveryStrategyOverTheFirstStockList(app::QVDocument& document)
{
    app::IndexSet everyStrategy;
    for (int row = 0; row < document.countOfStrategyDescriptors(); ++row) everyStrategy.insert(row);
    document.strategiesController().setSelectionIndexes(everyStrategy);
    if (document.countOfStockLists() > 0) document.stockListsController().setSelectionIndex(0);
    document.toggleSimulation();
    while (document.simulationIsRunning() || sim::ThreadWorker::liveWorkerCount() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
}

}  // namespace qv::tools
