/*
 * Turns binary data into Base64 text and back, writes and reads tagged chunks, and rounds
 * decimals. Numbers in chunks go through appendBigEndian and readBigEndian, so writer and reader
 * agree on the byte order. An amount passes through roundToPlaces before it is stored as two
 * integers, and the reader divides the second by the same 10^7. Nothing here keeps state between
 * calls; the chunk writers append to the caller's buffer.
 */
#include "VTExtensions.h"

#include <cmath>

namespace qv::app {

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return u - u'A';
    if (u >= u'a' && u <= u'z') return u - u'a' + 26;
    if (u >= u'0' && u <= u'9') return u - u'0' + 52;
    if (u == u'+') return 62;
    if (u == u'/') return 63;
    return -1;
}

void appendBigEndian(QByteArray& buffer, uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) buffer.append(static_cast<char>((value >> shift) & 0xff));
}

// Checks no bounds: callers make sure that at + bytes lies within the buffer. The uint8_t cast
// keeps a byte such as 0xff from being sign-extended over the bytes already read.
uint64_t readBigEndian(const QByteArray& buffer, uint64_t at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<uint8_t>(buffer[static_cast<qsizetype>(at) + i]);
    return value;
}

// The gestalt query of the platform: this system answers no selector, as a machine without a
// PowerPC processor would.
constexpr int32_t UndefinedSelectorError = -5551;
int32_t gestalt(uint32_t, int32_t* response)
{
    *response = 0;
    return UndefinedSelectorError;
}

constexpr uint32_t fourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
           uint32_t(uint8_t(code[3]));
}

// Rounds to the given number of decimal digits by the digit after them, ties to an odd last digit
// going up.
double roundToPlaces(double value, int places, int32_t* wholePart, int32_t* fraction)
{
    if (!std::isfinite(value)) {
        if (wholePart) *wholePart = std::isnan(value) ? 0 : value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        if (fraction) *fraction = 0;
        return value;
    }
    const double sign = value < 0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double scale = std::pow(10.0, places);
    // Takes one digit more than is kept. With two places, 0.375 gives 375: decider 5 and kept 37,
    // which is odd, so the result is 0.38; 0.125 gives kept 12, which is even, and stays 0.12.
    const auto digits = static_cast<int64_t>(std::floor((magnitude - whole) * scale * 10.0));
    const int64_t decider = digits % 10;
    int64_t kept = digits / 10;
    if (decider > 5 || (decider == 5 && kept % 2 == 1)) ++kept;
    // A carry out of the fraction: 0.998 at two places takes kept from 99 to 100, so the whole
    // part becomes 1 and the fraction 0.
    if (kept >= static_cast<int64_t>(scale)) {
        kept = 0;
        whole += 1.0;
    }
    if (wholePart) {
        const double signedWhole = sign * whole;
        *wholePart = signedWhole >= 2147483647.0    ? std::numeric_limits<int32_t>::max()
                     : signedWhole <= -2147483648.0 ? std::numeric_limits<int32_t>::min()
                                                    : static_cast<int32_t>(signedWhole);
    }
    // The fraction carries the sign itself, since a whole part of 0 cannot: -0.5 at seven places
    // gives 0 and -5000000.
    if (fraction) *fraction = static_cast<int32_t>(sign * static_cast<double>(kept));
    return sign * (whole + static_cast<double>(kept) / scale);
}
}  // namespace

namespace VTExtensions {

QString base64EncodingWithLineLength(const QByteArray& data, unsigned lineLength)
{
    QString text;
    text.reserve((data.size() + 2) / 3 * 4 + (lineLength ? data.size() / qMax<qsizetype>(lineLength, 1) : 0));
    unsigned onLine = 0;
    for (qsizetype i = 0; i < data.size(); i += 3) {
        // Tested before a group is added, so the text never ends in a line feed. A lineLength of 6
        // gives lines of 8.
        if (lineLength > 0 && onLine >= lineLength) {
            text += u'\n';
            onLine = 0;
        }
        const qsizetype n = qMin<qsizetype>(3, data.size() - i);
        uint32_t group = 0;
        // Missing bytes count as zero, and n bytes give n + 1 characters before the padding: the
        // single byte 0x4d makes the group 0x4d0000 and the text "TQ==".
        for (qsizetype k = 0; k < 3; ++k) group = (group << 8) | (k < n ? static_cast<uint8_t>(data[i + k]) : 0u);
        for (int k = 0; k < 4; ++k)
            text += k <= n ? QChar::fromLatin1(Alphabet[(group >> (18 - 6 * k)) & 0x3f]) : QChar(u'=');
        onLine += 4;
    }
    return text;
}

QByteArray dataWithBase64EncodedString(const QString& text)
{
    QByteArray data;
    uint32_t group = 0;
    int inGroup = 0;
    for (QChar c : text) {
        if (c == u'=') break;
        const int index = alphabetIndex(c);
        if (index < 0) continue;
        group = (group << 6) | static_cast<uint32_t>(index);
        if (++inGroup == 4) {
            appendBigEndian(data, group, 3);
            group = 0;
            inGroup = 0;
        }
    }
    // Two characters carry one byte, three carry two.
    if (inGroup == 2) data.append(static_cast<char>((group >> 4) & 0xff));
    // 18 bits are pending here, and the shift drops the two low filler bits. A single leftover
    // character holds only six bits, too few for a byte, and adds nothing.
    if (inGroup == 3) appendBigEndian(data, group >> 2, 2);
    return data;
}

bool isCharacterPartOfBase64Encoding(QChar c)
{
    return alphabetIndex(c) >= 0;
}

void appendBudgetTag(QByteArray& buffer, uint16_t tag, uint32_t dataLength)
{
    appendBigEndian(buffer, tag, 2);
    appendBigEndian(buffer, dataLength, 4);
}

void appendBudgetAmount(QByteArray& buffer, double amount)
{
    int32_t whole = 0, fraction = 0;
    RoundDoubleToSixPlaces(amount, &whole, &fraction);
    // The casts keep the two's complement bits, which getBudgetAmountAtLocation turns back into
    // signed numbers: -1.5 is stored as ff ff ff ff ff b3 b4 c0.
    appendBigEndian(buffer, static_cast<uint32_t>(whole), 4);
    appendBigEndian(buffer, static_cast<uint32_t>(fraction), 4);
}

ChunkRange grabBudgetChunk(const QByteArray& buffer, QByteArray* data, uint16_t* tag, uint64_t start)
{
    // Worked out in 64 bits: start + 6 + length cannot wrap.
    const auto size = static_cast<uint64_t>(buffer.size());
    // start > size is tested first, as size - start would otherwise wrap around to a huge number.
    if (start > size || size - start < 2) return {};
    if (tag) *tag = static_cast<uint16_t>(readBigEndian(buffer, start, 2));
    // With two to five bytes left, the tag is already written though the result is NotFound.
    if (size - start < 6) return {};
    const uint64_t length = readBigEndian(buffer, start + 2, 4);
    if (size - start - 6 < length) return {};
    if (data) *data = buffer.mid(static_cast<qsizetype>(start + 6), static_cast<qsizetype>(length));
    return {start, 6 + length};
}

double getBudgetAmountAtLocation(const QByteArray& buffer, uint64_t location, uint64_t* endLocation)
{
    const auto size = static_cast<uint64_t>(buffer.size());
    if (location > size || size - location < lengthOfBudgetAmount()) {
        if (endLocation) *endLocation = location;
        return 0.0;
    }
    const auto whole = static_cast<int32_t>(readBigEndian(buffer, location, 4));
    const auto fraction = static_cast<int32_t>(readBigEndian(buffer, location + 4, 4));
    if (endLocation) *endLocation = location + lengthOfBudgetAmount();
    return static_cast<double>(whole) + static_cast<double>(fraction) / 1e7;
}

}  // namespace VTExtensions

double RoundDoubleToSixPlaces(double value, int32_t* wholePart, int32_t* fraction)
{
    return roundToPlaces(value, 7, wholePart, fraction);
}

double RoundDoubleToTwoPlaces(double value)
{
    return roundToPlaces(value, 2, nullptr, nullptr);
}

bool VT_AltiVecIsPresent()
{
    int32_t processor = 0;
    // gestalt answers every selector with an error, so this test already returns false.
    if (gestalt(fourCharCode("cput"), &processor) != 0 || processor < 265) return false;
    int32_t features = 0;
    if (gestalt(fourCharCode("ppcf"), &features) != 0) return false;
    return (features & (1 << 4)) != 0;
}

}  // namespace qv::app
