/*
 * Builds stocks from text or a scanner, and orders and hashes them by ticker text.
 */
#include "Stock.h"

#include "foundation/Scanner.h"

#include <QHash>

namespace qv::marketdata {

Stock::Stock(const QString& tickerText) : ticker_(Label::initWithString(tickerText)) {}

std::optional<Stock> Stock::initWithScanner(Scanner& scanner)
{
    std::optional<Label> label = Label::initWithScanner(scanner);
    if (!label) return std::nullopt;
    Stock stock;
    stock.ticker_ = std::move(label);
    return stock;
}

std::strong_ordering Stock::operator<=>(const Stock& other) const
{
    // Only the sign of the result counts. A stock without a ticker compares as an empty text.
    const int c = QString::compare(tickerString(), other.tickerString(), Qt::CaseSensitive);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

size_t qHash(const Stock& stock, size_t seed) noexcept
{
    // Hashes the same text that equality compares, so equal stocks share a hash.
    return ::qHash(stock.tickerString(), seed);
}

}  // namespace qv::marketdata
