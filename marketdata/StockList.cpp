/*
 * Turns a typed ticker text into stocks and moves the list in and out of an archive. The archived
 * values have no keys, so encoding and decoding must keep the same order.
 */
#include "StockList.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Scanner.h"

namespace qv::marketdata {

StockList::StockList() : name_(QStringLiteral("Untitled Stock List")), stocksString_(QLatin1String("")) {}

StockList::StockList(const QString& name, const QString& stocksString)
    : name_(name), stocksString_(stocksString)
{
}

QList<Stock> StockList::stocks() const
{
    QList<Stock> result;
    if (stocksString_.isNull()) return result;
    Scanner scanner(stocksString_);
    while (!scanner.isAtEnd()) {
        std::optional<Stock> stock = Stock::initWithScanner(scanner);
        // Trailing separators can leave the scanner short of its end with no token to read;
        // without the break the loop would not finish.
        if (stock) result.append(std::move(*stock));
        else break;  // only separators remain
    }
    return result;
}

void StockList::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeUnkeyedObject(archivedText(name_));
    coder.encodeUnkeyedObject(archivedText(stocksString_));
}

void StockList::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    unarchiver.registerClass(ClassName, [](ArchiveDecoder& c) {
        return std::make_shared<StockList>(initWithCoder(c));
    });
}

StockList StockList::initWithCoder(ArchiveDecoder& coder)
{
    StockList list;
    // The name comes first, as it was written; swapping these two lines would exchange the texts.
    list.name_ = coder.decodeText(coder.nextUnkeyedKey());
    list.stocksString_ = coder.decodeText(coder.nextUnkeyedKey());
    return list;
}

}  // namespace qv::marketdata
