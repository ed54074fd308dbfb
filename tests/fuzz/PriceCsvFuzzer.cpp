// Price files as another program or a person writes them. The reader's plain-line path must
// read exactly what Qt's string readers read, so every input is compared with a reading done
// the general way; any difference, or a crash, stops the run.
#include "FuzzSupport.h"

#include "PriceCsvReader.h"
#include "foundation/CalendarDate.h"

#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace qv;

namespace {

// The reader as it was before it had a plain-line path.
std::optional<marketdata::PriceDataSet> reference(const QByteArray& data, QString& error)
{
    // An input without a line of data gives a set without bars, not an error: nullopt is kept for
    // lines that are refused.
    marketdata::PriceDataSet set;
    int lineNumber = 0;
    bool first = true;
    for (const QByteArray& bytes : data.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u',');
        const QDate date = QDate::fromString(fields.value(0).trimmed(), QStringLiteral("yyyy-MM-dd"));
        // Just the first line that is not blank may lack a date, which makes it a header. A
        // mistyped date there is passed over as well, while the same text on a later line is an
        // error.
        if (first && !date.isValid()) {
            first = false;
            continue;
        }
        first = false;
        // The prefix "fuzz" has to match the name handed to readPriceCsvText below, because the
        // two messages are compared whole.
        auto fail = [&](const QString& what) {
            error = QStringLiteral("fuzz:%1: %2").arg(QString::number(lineNumber), what);
            return std::nullopt;
        };
        // The order of these checks matters: a line with five fields and a bad date must report
        // the field count in both readings. The count also keeps the indexing up to fields[5]
        // within the list.
        if (fields.size() != 6) return fail(QStringLiteral("expected six fields"));
        if (!date.isValid()) return fail(QStringLiteral("the date is not yyyy-MM-dd"));
        float prices[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            prices[i] = fields[i + 1].trimmed().toFloat(&ok);
            if (!ok) return fail(QStringLiteral("a price is not a number"));
        }
        bool ok = false;
        const qulonglong volume = fields[5].trimmed().toULongLong(&ok);
        // Parsed as 64 bits first, so 4294967296 is seen as too large here instead of wrapping to
        // 0 in the cast below; 4294967295 still passes.
        if (!ok || volume > std::numeric_limits<uint32_t>::max())
            return fail(QStringLiteral("the volume is not a 32-bit count"));
        set.addDataEntry(marketdata::PriceDataEntry(midnight(date), prices[0], prices[1], prices[2], prices[3],
                                                    static_cast<uint32_t>(volume)));
    }
    return set;
}

bool sameFloat(float a, float b)
{
    // Comparing bits tells 0.0 from -0.0, which == would not. NaN differs from itself, so two NaNs
    // count as the same whatever their bits.
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    const QByteArray text = fuzz::bytes(data, size);
    QString error, expectedError;
    const std::optional<marketdata::PriceDataSet> read = tools::readPriceCsvText(text, QStringLiteral("fuzz"), error);
    const std::optional<marketdata::PriceDataSet> expected = reference(text, expectedError);
    if (read.has_value() != expected.has_value()) std::abort();
    // When both readings refuse the text, they must also give the same reason at the same line.
    if (!read) {
        if (error != expectedError) std::abort();
        return 0;
    }
    if (read->numberOfEntries() != expected->numberOfEntries()) std::abort();
    for (size_t i = 0; i < read->numberOfEntries(); ++i) {
        const marketdata::PriceDataEntry& a = read->dataEntryAtIndex(i);
        const marketdata::PriceDataEntry& b = expected->dataEntryAtIndex(i);
        if (a.date != b.date || !sameFloat(a.open, b.open) || !sameFloat(a.high, b.high) || !sameFloat(a.low, b.low) ||
            !sameFloat(a.close, b.close) || a.volume != b.volume)
            std::abort();
    }
    return 0;
}
