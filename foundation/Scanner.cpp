/*
 * Reads tokens and numbers off a text through one moving position. Each scan method starts at
 * skipped(), works out its end in a local index and writes location_ only once the read has
 * succeeded, so a caller can try one kind of token after another from the same place. Integers go
 * through scanLongLong, which scanInt narrows; decimals are delimited by matchDecimal, converted
 * by scanDouble and narrowed by scanFloat. Result pointers may be null, and the token is then just
 * consumed.
 */
#include "Scanner.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qv {

Scanner::Scanner(QString text)
    : text_(std::move(text)), skip_(CharacterSet::whitespaceAndNewlines())
{
}

void Scanner::setScanLocation(qsizetype location)
{
    // The text's size is itself a valid position, meaning the end; the range keeps the indexing
    // and mid() calls of the scan methods within the text.
    location_ = std::clamp<qsizetype>(location, 0, text_.size());
}

qsizetype Scanner::skipped() const
{
    qsizetype i = location_;
    if (skip_.isEmpty()) return i;
    while (i < text_.size() && skip_.contains(text_[i])) ++i;
    return i;
}

bool Scanner::isAtEnd() const
{
    return skipped() >= text_.size();
}

bool Scanner::scanString(const QString& literal, QString* into)
{
    const qsizetype start = skipped();
    if (literal.isEmpty()) return false;
    const Qt::CaseSensitivity cs = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QStringView(text_).mid(start).startsWith(literal, cs)) {
        // Hands back the text's own spelling, not the literal's: reading "abc" from "ABC" without
        // case sensitivity gives "ABC".
        if (into) *into = text_.mid(start, literal.size());
        location_ = start + literal.size();
        return true;
    }
    return false;
}

bool Scanner::scanCharactersFromSet(const CharacterSet& set, QString* into)
{
    const qsizetype start = skipped();
    qsizetype end = start;
    while (end < text_.size() && set.contains(text_[end])) ++end;
    // Skipping comes first, so a set made of skip characters finds nothing at the front: with
    // white space skipped, a white-space set fails on "  a".
    if (end == start) return false;
    if (into) *into = text_.mid(start, end - start);
    location_ = end;
    return true;
}

bool Scanner::scanUpToCharactersFromSet(const CharacterSet& set, QString* into)
{
    const qsizetype start = skipped();
    qsizetype end = start;
    while (end < text_.size() && !set.contains(text_[end])) ++end;
    if (end == start) return false;
    if (into) *into = text_.mid(start, end - start);
    location_ = end;
    return true;
}

bool Scanner::scanUpToString(const QString& literal, QString* into)
{
    const qsizetype start = skipped();
    const Qt::CaseSensitivity cs = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The literal is left unread: on "ab;c" with ";" the result is "ab" and the position is 2. An
    // empty or absent literal takes the rest of the text.
    qsizetype end = literal.isEmpty() ? -1 : text_.indexOf(literal, start, cs);
    if (end < 0) end = text_.size();
    if (end == start) return false;
    if (into) *into = text_.mid(start, end - start);
    location_ = end;
    return true;
}

bool Scanner::scanLongLong(int64_t* value)
{
    const qsizetype start = skipped();
    qsizetype i = start;
    bool negative = false;
    if (i < text_.size() && (text_[i] == u'+' || text_[i] == u'-')) {
        negative = text_[i] == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    // Accumulate as a negative number so that the most negative value is reachable.
    int64_t acc = 0;
    bool overflow = false;
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    while (i < text_.size() && text_[i] >= u'0' && text_[i] <= u'9') {
        const int digit = text_[i].unicode() - u'0';
        if (!overflow) {
            // Tests before multiplying, since signed overflow is undefined. With acc at
            // -922337203685477580, digit 8 gives the bound -922337203685477580 and is accepted,
            // reaching the lowest value exactly; digit 9 gives the bound -922337203685477579 and
            // overflows.
            if (acc < (lowest + digit) / 10) overflow = true;
            else acc = acc * 10 - digit;
        }
        ++i;
    }
    // A sign without digits is no number, and the position stays in front of the sign.
    if (i == digitsStart) return false;
    // 9223372036854775808 without a minus fits the negative accumulator but has no positive
    // counterpart, so it saturates too instead of being negated.
    int64_t result;
    if (overflow) result = negative ? lowest : std::numeric_limits<int64_t>::max();
    else if (negative) result = acc;
    else result = acc == lowest ? std::numeric_limits<int64_t>::max() : -acc;
    if (value) *value = result;
    location_ = i;
    return true;
}

bool Scanner::scanInt(int32_t* value)
{
    int64_t wide = 0;
    if (!scanLongLong(&wide)) return false;
    // An out-of-range number still counts as read: 3000000000 yields 2147483647.
    if (value) {
        *value = static_cast<int32_t>(std::clamp<int64_t>(
            wide, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    return true;
}

qsizetype Scanner::matchDecimal(qsizetype from) const
{
    auto isDigit = [this](qsizetype k) {
        return k < text_.size() && text_[k] >= u'0' && text_[k] <= u'9';
    };
    qsizetype i = from;
    if (i < text_.size() && (text_[i] == u'+' || text_[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (isDigit(i)) { ++i; ++digits; }
    if (i < text_.size() && text_[i] == u'.') {
        ++i;
        while (isDigit(i)) { ++i; ++digits; }
    }
    // Digits on either side of the point are enough, so "5." and ".5" match while "." does not.
    if (digits == 0) return -1;
    if (i < text_.size() && (text_[i] == u'e' || text_[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text_.size() && (text_[j] == u'+' || text_[j] == u'-')) ++j;
        // An exponent belongs to the number only if a digit follows it: "2em" ends after the 2,
        // and the "e" is left for the next read.
        if (isDigit(j)) {
            while (isDigit(j)) ++j;
            i = j;
        }
    }
    return i;
}

namespace {
// For a decimal number text with a digit other than 0, the exponent e of its value written as
// 0.d... times 10 to the e, with a first digit d that is not 0: positive for values of at least
// 1. Saturates far beyond the exponents a double can reach.
int64_t decimalExponent(const char* first, const char* last)
{
    if (first != last && (*first == '-' || *first == '+')) ++first;
    int64_t exponent = 0;
    bool seenSignificant = false, afterPoint = false;
    const char* p = first;
    for (; p != last && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!seenSignificant && *p == '0') {
            if (afterPoint) --exponent;  // 0.00d is 0.d times 10 to the -2
        } else {
            // After the first significant digit zeros count as well, so 100 gives 3, being 0.1
            // times 10 to the 3.
            seenSignificant = true;
            if (!afterPoint) ++exponent;
        }
        exponent = std::clamp<int64_t>(exponent, -(int64_t(1) << 40), int64_t(1) << 40);
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) ++p;
        int64_t written = 0;
        // The cap applies after each digit, so the next multiplication by ten cannot overflow
        // however long the exponent is.
        for (; p != last && *p >= '0' && *p <= '9'; ++p) written = std::min<int64_t>(written * 10 + (*p - '0'), int64_t(1) << 40);
        // Both parts must be added: 0.001e400 has -2 from its digits and 400 as written, giving
        // 398.
        exponent += negative ? -written : written;
    }
    return exponent;
}
}  // namespace

bool Scanner::scanDouble(double* value)
{
    const qsizetype start = skipped();
    const qsizetype end = matchDecimal(start);
    if (end < 0) return false;
    // matchDecimal lets through ASCII characters only, so the conversion loses nothing, and at
    // least one digit, so there is a first character to look at.
    QByteArray bytes = text_.mid(start, end - start).toLatin1();
    const char* first = bytes.constData();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double d = 0;
    const auto result = std::from_chars(first, bytes.constData() + bytes.size(), d);
    // from_chars reports too large and too small with the same code and leaves d unset, so the
    // decimal exponent has to tell them apart.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large: infinity with the sign; too small: zero with the sign.
        const bool negative = *first == '-';
        d = decimalExponent(first, bytes.constData() + bytes.size()) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) d = -d;
    } else if (result.ec != std::errc()) {
        return false;
    }
    if (value) *value = d;
    location_ = end;
    return true;
}

bool Scanner::scanFloat(float* value)
{
    double d = 0;
    if (!scanDouble(&d)) return false;
    if (value) *value = static_cast<float>(d);
    return true;
}

}  // namespace qv
