/*
 * Checks a scanner that walks a string from a current position. A read skips leading whitespace,
 * then either takes the longest valid piece and moves past it, or fails and leaves the position
 * where it was. Tables pair a text with the expected result, value and end position, so a wrong
 * value and a wrong amount of consumed text show up separately.
 */
#include "foundation/Scanner.h"

#include <gtest/gtest.h>

#include <cmath>

using qv::CharacterSet;
using qv::Scanner;

TEST(Scanner, IntegersSaturateAndConsumeAllDigits)
{
    struct Case { const char* text; bool ok; int32_t value; qsizetype end; };
    // Too large a number is still read to its last digit: "100000000000" gives 2147483647 but ends
    // at 12. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"42", true, 42, 2},
        {"  -17x", true, -17, 5},
        {"+5", true, 5, 2},
        {"100000000000", true, 2147483647, 12},
        {"-100000000000 ", true, -2147483647 - 1, 13},
        {"-2147483648", true, -2147483647 - 1, 11},
        {"abc", false, 0, 0},
        {"-", false, 0, 0},
        {"   ", false, 0, 0},
    };
    for (const Case& c : cases) {
        Scanner s(QString::fromLatin1(c.text));
        int32_t v = 0;
        EXPECT_EQ(s.scanInt(&v), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
        EXPECT_EQ(s.scanLocation(), c.end) << c.text;
    }
}

TEST(Scanner, DecimalNumbersIgnoreTheLocaleAndStopWhereTheNumberEnds)
{
    struct Case { const char* text; bool ok; double value; qsizetype end; };
    // An exponent without digits is left unread, so "2e" gives 2 and ends at 1. A comma ends the
    // number, so "1,5" gives 1. Overflow still counts as a successful read.
    const Case cases[] = {
        {"1.5", true, 1.5, 3},       {".5", true, 0.5, 2},       {"-.5", true, -0.5, 3},
        {"5.", true, 5.0, 2},        {"1.5e2)", true, 150.0, 5}, {"2e", true, 2.0, 1},
        {"1e400", true, HUGE_VAL, 5}, {".", false, 0, 0},        {"e5", false, 0, 0},
        {"1,5", true, 1.0, 1},
    };
    for (const Case& c : cases) {
        Scanner s(QString::fromLatin1(c.text));
        double v = 0;
        EXPECT_EQ(s.scanDouble(&v), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
        EXPECT_EQ(s.scanLocation(), c.end) << c.text;
    }
}

TEST(Scanner, OverflowAndUnderflowFollowTheValueNotTheWriting)
{
    // With 400 zeros the digits alone leave the range of a double, so only digits and exponent
    // together decide: 1e400 with e-500 is 1e-100, and 1e-401 with e500 is 1e99.
    const QString zeros(400, u'0');
    struct Case { QString text; double value; };
    const Case cases[] = {
        {QStringLiteral("0.") + zeros + QStringLiteral("1"), 0.0},
        {QStringLiteral("-0.") + zeros + QStringLiteral("1"), -0.0},
        {QStringLiteral("1") + zeros + QStringLiteral("e-5"), HUGE_VAL},
        {QStringLiteral("-1") + zeros + QStringLiteral("e-5"), -HUGE_VAL},
        {QStringLiteral("1") + zeros + QStringLiteral("e-500"), 1e-100},
        {QStringLiteral("1") + zeros + QStringLiteral("e-800"), 0.0},
        {QStringLiteral("0.") + zeros + QStringLiteral("1e500"), 1e99},
        {QStringLiteral("0.") + zeros + QStringLiteral("1e801"), HUGE_VAL},
        {QStringLiteral("000") + zeros + QStringLiteral("1e-400"), 0.0},
        {QStringLiteral("1e400"), HUGE_VAL},
        {QStringLiteral("1e-400"), 0.0},
        {QStringLiteral("-1e-400"), -0.0},
        {QStringLiteral("1e99999999999999999999999"), HUGE_VAL},
        {QStringLiteral("1e-99999999999999999999999"), 0.0},
        {QStringLiteral("1e-310"), 1e-310},
    };
    for (const Case& c : cases) {
        Scanner s(c.text);
        // A start value found in no case exposes a read that returns true without storing
        // anything.
        double v = 12345;
        ASSERT_TRUE(s.scanDouble(&v)) << c.text.toStdString();
        EXPECT_EQ(v, c.value) << c.text.left(40).toStdString();
        // 0.0 and -0.0 compare equal, so the sign of an underflow such as "-1e-400" needs its own
        // check.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text.left(40).toStdString();
        EXPECT_EQ(s.scanLocation(), c.text.size());
    }
}

TEST(Scanner, FailedReadsLeaveThePositionAndSkippingIsLazy)
{
    Scanner s(QStringLiteral("  Close ( 0 )  "));
    EXPECT_FALSE(s.scanString(QStringLiteral("(")));
    EXPECT_EQ(s.scanLocation(), 0);
    QString token;
    // The leading spaces are skipped but the one before "(" belongs to the token, which therefore
    // ends in a space.
    ASSERT_TRUE(s.scanUpToCharactersFromSet(CharacterSet::fromCharacters(QStringLiteral("(),")), &token));
    EXPECT_EQ(token, QStringLiteral("Close "));
    EXPECT_TRUE(s.scanString(QStringLiteral("(")));
    int32_t v = -1;
    EXPECT_TRUE(s.scanInt(&v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(s.isAtEnd());
    EXPECT_TRUE(s.scanString(QStringLiteral(")")));
    // Only whitespace is left, which counts as the end, yet asking does not consume it: the two
    // spaces are still in remainingString().
    EXPECT_TRUE(s.isAtEnd());
    EXPECT_EQ(s.remainingString(), QStringLiteral("  "));
}

TEST(Scanner, LiteralsMatchIgnoringCaseUnlessAskedOtherwise)
{
    Scanner s(QStringLiteral("TRUE"));
    EXPECT_TRUE(s.scanString(QStringLiteral("true")));
    Scanner strict(QStringLiteral("TRUE"));
    strict.setCaseSensitive(true);
    EXPECT_FALSE(strict.scanString(QStringLiteral("true")));
}
