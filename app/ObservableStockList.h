#pragma once

#include "foundation/Archivable.h"
#include "foundation/KeyValueObserving.h"
#include "marketdata/StockList.h"

#include <memory>

namespace qv {
class KeyedUnarchiver;
}

namespace qv::app {

// A stock list as a document holds it: the same name and ticker text, stored in the same archive
// form, but observable, so that its table and its undo steps hear of every edit of "name" and
// "stocksString".
class ObservableStockList : public Archivable, public KeyValueObservable {
public:
    ObservableStockList() = default;  // "Untitled Stock List", empty text
    explicit ObservableStockList(marketdata::StockList list) : list_(std::move(list)) {}
    ObservableStockList(const QString& name, const QString& stocksString) : list_(name, stocksString) {}

    const QString& name() const { return list_.name(); }
    void setName(const QString& name);
    const QString& stocksString() const { return list_.stocksString(); }
    void setStocksString(const QString& text);
    QList<marketdata::Stock> stocks() const { return list_.stocks(); }
    const marketdata::StockList& stockList() const { return list_; }

    QVariant valueForKey(const QString& key) const override;
    void setValueForKey(const QString& key, const QVariant& value) override;
    static const QStringList& observedKeys();

    QString archiveClassName() const override { return marketdata::StockList::ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override { list_.encodeWithCoder(coder); }
    // Lets the unarchiver make stock lists as observable ones (std::shared_ptr<ObservableStockList>).
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

private:
    marketdata::StockList list_;
};

using ObservableStockListPtr = std::shared_ptr<ObservableStockList>;

}  // namespace qv::app

Q_DECLARE_METATYPE(qv::app::ObservableStockListPtr)
