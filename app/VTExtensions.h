#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>
#include <limits>

namespace qv::app {

// General data helpers: Base64, a tagged chunk form with fixed-point amounts, and decimal rounding.
namespace VTExtensions {

// Standard alphabet with "=" padding (RFC 4648), in groups of four characters; with a line length
// other than 0, a line feed goes before the next group once the line holds that many characters
// or more (so lines hold a multiple of four characters).
QString base64EncodingWithLineLength(const QByteArray& data, unsigned lineLength);
// Characters outside the alphabet are skipped and the first "=" ends the data; an empty text gives
// empty data.
QByteArray dataWithBase64EncodedString(const QString& text);
bool isCharacterPartOfBase64Encoding(QChar c);

// A chunk is a 16-bit tag, a 32-bit data length and the data; an amount is two 32-bit signed
// integers, the whole part and the fraction in units of 10^-7, both with the value's sign. All
// numbers are big-endian.
void appendBudgetTag(QByteArray& buffer, uint16_t tag, uint32_t dataLength);
// Rounded with RoundDoubleToSixPlaces first.
void appendBudgetAmount(QByteArray& buffer, double amount);

// Where a chunk lies in a buffer; location NotFound when it is not all there.
struct ChunkRange {
    static constexpr uint64_t NotFound = std::numeric_limits<uint64_t>::max();
    uint64_t location = NotFound;
    uint64_t length = 0;
};
// Reads the chunk whose head begins at start: the tag when its two bytes are there, then, when the
// whole data is there too, the data, answering the chunk's range (start, 6 + length).
ChunkRange grabBudgetChunk(const QByteArray& buffer, QByteArray* data, uint16_t* tag, uint64_t start);
// The amount at a location and the location after it; 0 at the same location when fewer than
// eight bytes are there.
double getBudgetAmountAtLocation(const QByteArray& buffer, uint64_t location, uint64_t* endLocation);
constexpr unsigned lengthOfBudgetAmount()
{
    return 8;
}

}  // namespace VTExtensions

// Keeps seven decimal digits: the eighth decides, and a tie (an eighth digit of 5) goes up only when
// the seventh digit is odd; a carry goes into the whole part. Negative values are rounded by their
// magnitude and keep their sign, in the outputs too (the whole part saturates at the 32-bit range).
double RoundDoubleToSixPlaces(double value, int32_t* wholePart = nullptr, int32_t* fraction = nullptr);
// The same rule with two decimal digits, the third deciding.
double RoundDoubleToTwoPlaces(double value);
// Whether the processor has the AltiVec vector unit, as the system's processor query tells.
bool VT_AltiVecIsPresent();

}  // namespace qv::app
