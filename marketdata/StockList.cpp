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
        if (stock) result.append(std::move(*stock));
        else break;  // only separators remain
    }
    return result;
}

void StockList::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeUnkeyedObject(name_.isNull() ? QVariant() : QVariant(name_));
    coder.encodeUnkeyedObject(stocksString_.isNull() ? QVariant() : QVariant(stocksString_));
}

void StockList::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    unarchiver.registerClass(ClassName, [](ArchiveDecoder& c) {
        return QVariant::fromValue(std::make_shared<StockList>(initWithCoder(c)));
    });
}

StockList StockList::initWithCoder(ArchiveDecoder& coder)
{
    StockList list;
    auto text = [&coder]() -> QString {
        const QString key = coder.nextUnkeyedKey();
        const std::optional<QString> s = coder.decodeString(key);
        return s ? *s : QString();
    };
    list.name_ = text();
    list.stocksString_ = text();
    return list;
}

}  // namespace qv::marketdata
