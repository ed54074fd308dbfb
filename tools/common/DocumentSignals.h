#pragma once

// For the tools that link the application: the document's signals of every strategy, as its
// command makes them.
#include "app/QVDocument.h"
#include "app/SignalsWindowController.h"

#include <QEventLoop>

namespace qv::tools {

// Selects every strategy, makes the signals as the document's command does and waits until the
// request has ended; at once when the document refused (and said why).
inline void makeSignalsOfEveryStrategy(app::QVDocument& document)
{
    app::IndexSet everyStrategy;
    for (int row = 0; row < document.countOfStrategyDescriptors(); ++row) everyStrategy.insert(row);
    document.strategiesController().setSelectionIndexes(everyStrategy);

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
