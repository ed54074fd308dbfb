#pragma once

#include "Stock.h"
#include "foundation/Archivable.h"

#include <QList>
#include <QString>

namespace qv {
class ArchiveDecoder;
class KeyedUnarchiver;
}

namespace qv::marketdata {

// A named ticker text as the user typed it. The stocks are parsed from the text on every
// request, so they always reflect it.
class StockList : public Archivable {
public:
    StockList();  // "Untitled Stock List", empty text
    StockList(const QString& name, const QString& stocksString);
    static StockList initWithNameAndStocksString(const QString& name, const QString& stocksString)
    {
        return StockList(name, stocksString);
    }

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    // A null string stands for a list without a stocks string.
    const QString& stocksString() const { return stocksString_; }
    void setStocksString(const QString& text) { stocksString_ = text; }

    // The tickers of the text in order, repeats kept. Separators are white space, line ends,
    // commas, colons and semicolons.
    QList<Stock> stocks() const;

    bool operator==(const StockList& other) const
    {
        return name_ == other.name_ && stocksString_ == other.stocksString_;
    }

    // Archive form: two values without keys, the name and then the stocks string.
    static inline const QString ClassName = QStringLiteral("StockList");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    static StockList initWithCoder(ArchiveDecoder& coder);
    // Lets the unarchiver make stock lists (as std::shared_ptr<StockList>).
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

private:
    QString name_;
    QString stocksString_;
};

}  // namespace qv::marketdata
