/*
 * Wraps a plain stock list so that an edit through a setter is announced before and after the
 * change, under the key of the edited property. Setting a value by key goes through the same
 * setters, so observers hear of it just as they do of a direct call.
 */
#include "ObservableStockList.h"

#include "foundation/Exception.h"
#include "foundation/KeyedUnarchiver.h"

namespace qv::app {

namespace {
const QString NameKey = QStringLiteral("name");
const QString StocksStringKey = QStringLiteral("stocksString");
}  // namespace

void ObservableStockList::setName(const QString& name)
{
    // The two announcements must enclose the change: at the first the old value can still be read,
    // at the second the new one.
    willChangeValueForKey(NameKey);
    list_.setName(name);
    didChangeValueForKey(NameKey);
}

void ObservableStockList::setStocksString(const QString& text)
{
    willChangeValueForKey(StocksStringKey);
    list_.setStocksString(text);
    didChangeValueForKey(StocksStringKey);
}

const QStringList& ObservableStockList::observedKeys()
{
    static const QStringList keys{NameKey, StocksStringKey};
    return keys;
}

QVariant ObservableStockList::valueForKey(const QString& key) const
{
    if (key == NameKey) return list_.name();
    if (key == StocksStringKey) return list_.stocksString();
    raiseInternalInconsistency(QStringLiteral("Unknown key of a stock list: ") + key);
}

void ObservableStockList::setValueForKey(const QString& key, const QVariant& value)
{
    if (key == NameKey) setName(value.toString());
    else if (key == StocksStringKey) setStocksString(value.toString());
    else raiseInternalInconsistency(QStringLiteral("Unknown key of a stock list: ") + key);
}

void ObservableStockList::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    // Registered under the plain list's class name, which archiveClassName() also returns, so what
    // this class writes is read back as an observable list.
    unarchiver.registerClass(marketdata::StockList::ClassName, [](ArchiveDecoder& c) {
        return std::make_shared<ObservableStockList>(marketdata::StockList::initWithCoder(c));
    });
}

}  // namespace qv::app
