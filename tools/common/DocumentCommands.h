#pragma once

// For the tools that link the application: a document's run and signals commands, as its window
// starts them.
#include "app/QVDocument.h"
#include "app/SignalsWindowController.h"
#include "simulation/ThreadWorker.h"

#include <QApplication>
#include <QEventLoop>

namespace qv::tools {

inline void selectEveryStrategy(app::QVDocument& document)
{
    app::IndexSet everyStrategy;
    for (int row = 0; row < document.countOfStrategyDescriptors(); ++row) everyStrategy.insert(row);
    document.strategiesController().setSelectionIndexes(everyStrategy);
}

// Selects every strategy and the first stock list, starts the simulation as the document's run
// command does and waits until the run has ended and its worker thread has been taken back; at
// once when the document refused to start (and said why).
inline void runEveryStrategyOverTheFirstStockList(app::QVDocument& document)
{
    selectEveryStrategy(document);
    if (document.countOfStockLists() > 0) document.stockListsController().setSelectionIndex(0);
    document.toggleSimulation();
    while (document.simulationIsRunning() || sim::ThreadWorker::liveWorkerCount() > 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
}

// Selects every strategy, makes the signals as the document's command does and waits until the
// request has ended; at once when the document refused (and said why).
inline void makeSignalsOfEveryStrategy(app::QVDocument& document)
{
    selectEveryStrategy(document);
    app::SignalsWindowController& signalsWindow = app::SignalsWindowController::sharedInstance();
    QEventLoop untilEnded;
    bool ended = false;
    const QMetaObject::Connection connection =
        QObject::connect(&signalsWindow, &app::SignalsWindowController::requestEnded, &untilEnded, [&] {
            ended = true;
            untilEnded.quit();
        });
    const auto before = signalsWindow.dataSetFactory();
    document.generateSignals();
    if (signalsWindow.dataSetFactory() != before && !ended) untilEnded.exec();
    QObject::disconnect(connection);
}

}  // namespace qv::tools
