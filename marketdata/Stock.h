#pragma once

#include "Label.h"

#include <QString>
#include <functional>
#include <optional>

namespace qv {
class Scanner;
}

namespace qv::marketdata {

// A stock, known only by its ticker. Equality, hashing and ordering go by the ticker text,
// case-sensitively: "abc" and "ABC" are two stocks.
class Stock {
public:
    Stock() = default;  // a stock without a ticker
    // The first token of the text is the ticker; a text without a token gives no ticker.
    explicit Stock(const QString& tickerText);
    static Stock stockWithTicker(const QString& tickerText) { return Stock(tickerText); }
    // Reads one token; nothing when the scanner holds no further token.
    static std::optional<Stock> initWithScanner(Scanner& scanner);

    const std::optional<Label>& ticker() const { return ticker_; }
    void setTicker(std::optional<Label> ticker) { ticker_ = std::move(ticker); }
    // The ticker text; empty for a stock without a ticker.
    QString tickerString() const { return ticker_ ? ticker_->labelAsString() : QString(); }

    bool operator==(const Stock& other) const { return tickerString() == other.tickerString(); }
    std::strong_ordering operator<=>(const Stock& other) const;

private:
    std::optional<Label> ticker_;
};

size_t qHash(const Stock& stock, size_t seed = 0) noexcept;

}  // namespace qv::marketdata

template <> struct std::hash<qv::marketdata::Stock> {
    size_t operator()(const qv::marketdata::Stock& s) const noexcept { return qv::marketdata::qHash(s); }
};
