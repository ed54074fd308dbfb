#pragma once

#include "app/QVDocument.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace qv::test {

QByteArray readDocumentFixture(const QString& name);

// A rule with the given texts; the price type is "Custom..." whenever a price text is given.
sim::SignalRuleDescriptorPtr rule(const QString& expression, const QString& comment = {},
                                  const QString& priceExpression = {});
sim::TradeStrategyDescriptorPtr strategy(const QString& name, std::vector<sim::SignalRuleDescriptorPtr> rules = {});
app::ObservableStockListPtr stockList(const QString& name, const QString& stocks);

// The names of the document's strategies (or stock lists), in order.
QStringList strategyNames(const app::QVDocument& document);
QStringList stockListNames(const app::QVDocument& document);

// Lets the undo manager close the group of the current turn of the event loop.
void finishEventLoopTurn();

// The value under a key of the archive's top level, as the XML holds it, found without the
// application's reader (an element name and its text, or "dict" for a reference).
QStringList topLevelKeys(const QByteArray& xml);
QString topLevelElement(const QByteArray& xml, const QString& key);

}  // namespace qv::test
