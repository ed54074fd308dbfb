#pragma once

#include "SingleSourceDataSetFactory.h"

#include <QByteArray>
#include <QUrl>
#include <optional>
#include <vector>

namespace qv::marketdata {

// The template of the sources that fetch a block of bytes for a ticker and period and parse it
// into bars. A subclass names the address and parses the reply; the template loads the address
// on the worker thread (web and file addresses alike, no cache, a time-out), makes the set with
// the requested bounds, stores a usable set in the price database and turns every failure into a
// text that names the ticker. Answers NO to every adjustment question.
class URLDataSetFactory : public SingleSourceDataSetFactory {
public:
    std::shared_ptr<PriceDataSet> createPriceDataSetForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                                 const QString& stockString,
                                                                 QString& failureString) final;

    // The address of the data, or nothing; without an address the hook may set a failure text.
    virtual std::optional<QUrl> URLForStartDate(const DateBound& startDate, const DateBound& endDate,
                                                const Stock& stock, QString& failureReason) = 0;
    // Fills the empty set from the reply; YES when the set is usable.
    virtual bool addData(const QByteArray& data, PriceDataSet& set, const DateBound& startDate,
                         const DateBound& endDate, const Stock& stock) = 0;

    static QString invalidURLText(const QString& ticker);
    static QString notRetrievedText(const QString& ticker);
    static QString incorrectlyFormattedText(const QString& ticker);

protected:
    // The reply as text: strict UTF-8 with one leading byte-order mark dropped; nothing when the
    // bytes are no UTF-8.
    static std::optional<QString> decodeReply(const QByteArray& data);
    // An address text made of a base address and fixed text around the values it names, each
    // value percent-encoded; nothing when that is no valid absolute address.
    static std::optional<QUrl> strictURL(const QString& text);
    static QString encoded(const QString& value);
    // A number of at least two digits, with a leading zero below 10.
    static QString twoDigits(int n);
    // The start a web request needs: a date. An open start raises "NSInvalidArgumentException".
    static CalendarDate requiredStart(const DateBound& start);
    // The end a web request asks for: the bound, or a week from now for an open end.
    static CalendarDate endOrAWeekFromNow(const DateBound& end);
    // The answer of a parse: without a failed line YES; after one, YES only with at least one bar.
    static bool parseAnswer(const PriceDataSet& set, bool lineFailed);
    // Appends the bars in date order; bars of one day keep their order.
    static void appendInDateOrder(PriceDataSet& set, std::vector<PriceDataEntry> bars);
    // A base address from the user defaults, or the fallback when none is set.
    static QString baseAddress(const QString& key, const QString& fallback);
};

}  // namespace qv::marketdata
