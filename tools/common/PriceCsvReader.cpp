#include "PriceCsvReader.h"

#include "foundation/CalendarDate.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTimeZone>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <string_view>

namespace qv::tools {

namespace {

std::string_view trimmed(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// One line's fields, read; the checks come after.
struct Fields {
    bool empty = false;
    qsizetype count = 0;
    QDate date;
    bool pricesRead = false;
    float prices[4] = {};
    bool volumeRead = false;
    uint32_t volume = 0;
};

bool volumeInRange(qulonglong v, bool ok, uint32_t& volume)
{
    if (!ok || v > std::numeric_limits<uint32_t>::max()) return false;
    volume = static_cast<uint32_t>(v);
    return true;
}

// The general way, with Qt's readers: for lines that are not plain ASCII.
Fields readFields(const QString& text)
{
    Fields f;
    const QString line = text.trimmed();
    f.empty = line.isEmpty();
    if (f.empty) return f;
    const QStringList fields = line.split(u',');
    f.count = fields.size();
    f.date = QDate::fromString(fields.value(0).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (f.count != 6) return f;
    f.pricesRead = true;
    for (int i = 0; i < 4 && f.pricesRead; ++i) f.prices[i] = fields[i + 1].trimmed().toFloat(&f.pricesRead);
    bool ok = false;
    const qulonglong v = fields[5].trimmed().toULongLong(&ok);
    f.volumeRead = volumeInRange(v, ok, f.volume);
    return f;
}

// "[-]digits[.digits]" with digits on both sides of the point and at most 15 significant ones:
// the value is exactly the integer of its digits over a power of ten, both exact doubles, so one
// division rounds it correctly, as every reader of decimals does.
bool shortDecimal(std::string_view p, double& value)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    const bool negative = !p.empty() && p[0] == '-';
    if (negative) ++i;
    uint64_t mantissa = 0;
    int significant = 0, whole = 0, fraction = 0;
    bool point = false;
    for (; i < p.size(); ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            if (mantissa != 0 || c != '0') ++significant;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++(point ? fraction : whole);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (whole == 0 || (point && fraction == 0) || significant > 15 || fraction > 22) return false;
    value = static_cast<double>(mantissa) / powers[fraction];
    if (negative) value = -value;
    return true;
}

// Up to 19 digits and nothing else.
bool shortCount(std::string_view s, uint64_t& value)
{
    if (s.empty() || s.size() > 19) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// The same for a plain ASCII line, without making strings: a price history is mostly such lines.
Fields readAsciiFields(std::string_view line)
{
    Fields f;
    line = trimmed(line);
    f.empty = line.empty();
    if (f.empty) return f;
    std::string_view fields[6];
    for (size_t from = 0;;) {
        const size_t comma = line.find(',', from);
        const std::string_view field =
            trimmed(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (f.count < 6) fields[f.count] = field;
        ++f.count;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    const std::string_view d = fields[0];
    auto digits = [&d](size_t from, size_t count, int& value) {
        value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (d[i] < '0' || d[i] > '9') return false;
            value = value * 10 + (d[i] - '0');
        }
        return true;
    };
    int y, m, day;
    if (d.size() == 10 && d[4] == '-' && d[7] == '-' && digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, day))
        f.date = QDate(y, m, day);
    else
        f.date = QDate::fromString(text(d), QStringLiteral("yyyy-MM-dd"));
    if (f.count != 6) return f;
    // As QString::toFloat reads in the C locale: to a double, then to a float, failing outside
    // the float range and for a number that only rounds to 0. Short decimals are read here,
    // longer ones by the standard library and anything else ("+1", "inf") by Qt.
    f.pricesRead = true;
    for (int i = 0; i < 4 && f.pricesRead; ++i) {
        const std::string_view p = fields[i + 1];
        double v = 0;
        bool read = shortDecimal(p, v);
        if (!read) {
            bool plain = !p.empty();
            for (const char c : p) plain = plain && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E');
            const auto [end, problem] = std::from_chars(p.data(), p.data() + p.size(), v);
            read = plain && problem == std::errc() && end == p.data() + p.size();
        }
        if (read) {
            const float narrow = static_cast<float>(v);
            f.pricesRead = std::fabs(v) <= std::numeric_limits<float>::max() && !(v != 0 && narrow == 0);
            f.prices[i] = narrow;
        } else {
            f.prices[i] = text(p).toFloat(&f.pricesRead);
        }
    }
    uint64_t v = 0;
    if (shortCount(fields[5], v)) {
        f.volumeRead = volumeInRange(v, true, f.volume);
    } else {
        bool ok = false;
        const qulonglong q = text(fields[5]).toULongLong(&ok);
        f.volumeRead = volumeInRange(q, ok, f.volume);
    }
    return f;
}

bool isAscii(std::string_view s)
{
    // Eight bytes at a time: a line is mostly digits.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

// Working out midnight in a time zone is the costly part of a line, and the files of one stock
// list share their days: they are kept for the default zone they were worked out in.
class Midnights {
public:
    Midnights()
    {
        static QTimeZone zone;
        if (zone != defaultTimeZone()) {
            days().clear();
            zone = defaultTimeZone();
        }
    }
    CalendarDate of(QDate date) const
    {
        const auto it = days().constFind(date.toJulianDay());
        if (it != days().cend()) return *it;
        return *days().insert(date.toJulianDay(), midnight(date));
    }

private:
    static QHash<qint64, CalendarDate>& days()
    {
        static QHash<qint64, CalendarDate> table;
        return table;
    }
};

}  // namespace

std::optional<marketdata::PriceDataSet> readPriceCsvText(const QByteArray& data, const QString& name, QString& error)
{
    marketdata::PriceDataSet set;
    const Midnights midnights;
    const std::string_view all(data.constData(), static_cast<size_t>(data.size()));
    int lineNumber = 0;
    bool first = true;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const Fields f = isAscii(line) ? readAsciiFields(line) : readFields(text(line));
        if (f.empty) continue;
        if (first && !f.date.isValid()) {
            first = false;
            continue;
        }
        first = false;
        auto fail = [&](const QString& what) {
            error = QStringLiteral("%1:%2: %3").arg(name, QString::number(lineNumber), what);
            return std::nullopt;
        };
        if (f.count != 6) return fail(QStringLiteral("expected six fields"));
        if (!f.date.isValid()) return fail(QStringLiteral("the date is not yyyy-MM-dd"));
        if (!f.pricesRead) return fail(QStringLiteral("a price is not a number"));
        if (!f.volumeRead) return fail(QStringLiteral("the volume is not a 32-bit count"));
        set.addDataEntry(marketdata::PriceDataEntry(midnights.of(f.date), f.prices[0], f.prices[1], f.prices[2],
                                                    f.prices[3], f.volume));
    }
    return set;
}

std::optional<marketdata::PriceDataSet> readPriceCsv(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return readPriceCsvText(file.readAll(), path, error);
}

}  // namespace qv::tools
