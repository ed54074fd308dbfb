/*
 * Checks Base64 coding, decimal rounding, and the reading and writing of tagged chunks and amounts
 * in a byte buffer. The buffer test builds on the rounding, since an amount comes back with seven
 * decimals.
 */
#include "app/VTExtensions.h"

#include <gtest/gtest.h>

using namespace qv::app;
using namespace qv::app::VTExtensions;

TEST(VTExtensions, Base64EncodesInLinesOfWholeGroups)
{
    struct Case {
        QByteArray data;
        unsigned lineLength;
        const char* text;
    };
    // Length 0 means no line breaks. Breaks fall between groups of four characters: with 10, a
    // line grows 4, 8, 12 and ends there. No break follows the last line, even a full one.
    const Case cases[] = {
        {"", 0, ""},
        {"f", 0, "Zg=="},
        {"fo", 0, "Zm8="},
        {"foo", 0, "Zm9v"},
        {"foobar", 0, "Zm9vYmFy"},
        {QByteArray(60, 'a'), 0, "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"},
        {"foobarfoobar", 8, "Zm9vYmFy\nZm9vYmFy"},
        {"foobarfoobarf", 10, "Zm9vYmFyZm9v\nYmFyZg=="},  // a line ends once it holds ten or more
        {QByteArray("\xff\xfe\x00", 3), 4, "//4A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64EncodingWithLineLength(c.data, c.lineLength), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(dataWithBase64EncodedString(QString::fromLatin1(c.text)), c.data) << c.text;
    }
}

TEST(VTExtensions, Base64DecodingSkipsForeignCharactersAndStopsAtTheFirstPad)
{
    struct Case {
        const char* text;
        QByteArray data;
    };
    // Four characters carry three bytes. A rest of three gives two bytes, a rest of two gives one,
    // and a single character has only 6 bits and gives none.
    const Case cases[] = {
        {"QUJD=REVG", "ABC"},  // nothing after the first "=" is decoded
        {"QU\nJD\r\n", "ABC"},
        {"Q U*J!D", "ABC"},
        {"QUI", "AB"},
        {"QQ", "A"},
        {"Q", ""},
        {"", ""},
        {"=QUJD", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dataWithBase64EncodedString(QString::fromLatin1(c.text)), c.data) << c.text;
    for (QChar c : QStringLiteral("Az09+/")) EXPECT_TRUE(isCharacterPartOfBase64Encoding(c));
    for (QChar c : QStringLiteral("=-_ \n\u00e9")) EXPECT_FALSE(isCharacterPartOfBase64Encoding(c));
}

TEST(VTExtensions, RoundsByTheNextDigitWithTiesToAnOddDigitGoingUp)
{
    struct Case {
        double value, twoPlaces;
    };
    // 0.125 has an even 2 before the 5 and stays at 0.12; 0.135 has an odd 3 and goes up. For
    // 0.995 the carry runs through both nines.
    const Case two[] = {{0.125, 0.12}, {0.135, 0.14}, {0.126, 0.13}, {0.124, 0.12}, {-0.135, -0.14}, {0.995, 1.0}, {2.0, 2.0}};
    for (const Case& c : two) EXPECT_EQ(RoundDoubleToTwoPlaces(c.value), c.twoPlaces) << c.value;

    struct SixCase {
        double value;
        double rounded;
        int32_t whole, fraction;
    };
    // Seven decimals are kept, and the fraction counts ten-millionths: 1.0117188 gives 117188, its
    // leading zero lost. Both parts carry the sign.
    const SixCase six[] = {
        {1.01171875, 1.0117188, 1, 117188},     // eighth digit 5 (exactly), seventh odd: up
        {1.00390625, 1.0039062, 1, 39062},      // eighth digit 5 (exactly), seventh even: stays
        {1.234567891, 1.2345679, 1, 2345679},
        {-2.00000006, -2.0000001, -2, -1},
        {3.99999999, 4.0, 4, 0},                  // the carry reaches the whole part
        {0.0, 0.0, 0, 0},
    };
    for (const SixCase& c : six) {
        // Set to 99 because 0 is a valid result; an output left unwritten would show.
        int32_t whole = 99, fraction = 99;
        EXPECT_NEAR(RoundDoubleToSixPlaces(c.value, &whole, &fraction), c.rounded, 1e-12) << c.value;
        EXPECT_EQ(whole, c.whole) << c.value;
        EXPECT_EQ(fraction, c.fraction) << c.value;
    }
}

TEST(VTExtensions, ChunksAndAmountsReadBackAndNeverReadPastTheBuffer)
{
    QByteArray buffer;
    appendBudgetTag(buffer, 0x1234, 3);
    buffer.append("xyz");
    appendBudgetAmount(buffer, -12.34567891);
    // The head is a two-byte tag and a four-byte length, both with the high byte first. The length
    // counts only the data, while the range found below covers the head too: 6 + 3 = 9.
    EXPECT_EQ(buffer.left(6), QByteArray("\x12\x34\x00\x00\x00\x03", 6));
    EXPECT_EQ(buffer.size(), 6 + 3 + 8);
    EXPECT_EQ(lengthOfBudgetAmount(), 8u);

    QByteArray data;
    uint16_t tag = 0;
    const ChunkRange range = grabBudgetChunk(buffer, &data, &tag, 0);
    EXPECT_EQ(range.location, 0u);
    EXPECT_EQ(range.length, 9u);
    EXPECT_EQ(tag, 0x1234);
    EXPECT_EQ(data, QByteArray("xyz"));
    uint64_t end = 0;
    EXPECT_NEAR(getBudgetAmountAtLocation(buffer, 9, &end), -12.3456789, 1e-9);
    EXPECT_EQ(end, 17u);

    // A head without all its data: the tag is read, the chunk is not found.
    QByteArray cut;
    appendBudgetTag(cut, 7, 0xffffffffu);
    cut.append("ab");
    tag = 0;
    data = "untouched";
    EXPECT_EQ(grabBudgetChunk(cut, &data, &tag, 0).location, ChunkRange::NotFound);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(data, QByteArray("untouched"));
    EXPECT_EQ(grabBudgetChunk(cut, &data, &tag, 7).location, ChunkRange::NotFound);
    // Adding the head's 6 bytes to this position would wrap round to 3, which lies inside the
    // 8-byte buffer, so the bounds check must not rely on that sum.
    EXPECT_EQ(grabBudgetChunk(cut, &data, &tag, std::numeric_limits<uint64_t>::max() - 2).location, ChunkRange::NotFound);
    end = 5;
    // Only 4 of the 8 bytes needed are left: the amount is 0 and the end stays at the start
    // position.
    EXPECT_EQ(getBudgetAmountAtLocation(cut, 4, &end), 0.0);
    EXPECT_EQ(end, 4u);

    EXPECT_FALSE(VT_AltiVecIsPresent());
}
