/*
 * Checks trimming at the end of a string, finding a name not yet taken, and joining values into
 * one text, including the exceptions raised when no name is free or there is nothing to join.
 */
#include "foundation/Exception.h"
#include "foundation/StringExtensions.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(StringExtensions, TrailingWhitespaceTrim)
{
    // Only the end is trimmed, so " a b" keeps its leading space. The no-break space and the line
    // separator count as whitespace too.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Close(0) \t\n\r "), QStringLiteral("Close(0)")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral(" a b"), QStringLiteral(" a b")},
        {QStringLiteral("x\u00a0\u2028"), QStringLiteral("x")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(stringByRemovingTrailingWhitespaceAndNewlinesFromString(in), out) << in.toStdString();
}

TEST(StringExtensions, UniqueNames)
{
    // A free name comes back unchanged; numbering starts at 0 only once the plain name is taken.
    EXPECT_EQ(uniqueStringForExistingStrings(QStringLiteral("Plot"), QSet<QString>{}), QStringLiteral("Plot"));
    EXPECT_EQ(uniqueStringForExistingStrings(QStringLiteral("Plot"), QSet<QString>{QStringLiteral("Plot")}),
              QStringLiteral("Plot 0"));
    EXPECT_EQ(uniqueStringForExistingStrings(QStringLiteral("Plot"),
                                             QSet<QString>{QStringLiteral("Plot"), QStringLiteral("Plot 0")}),
              QStringLiteral("Plot 1"));
    int asked = 0;
    try {
        // Every candidate is reported as taken, so the search must give up by itself, after
        // exactly 100000 questions.
        uniqueStringForExistingStrings(QStringLiteral("P"), [&asked](const QString&) { ++asked; return true; });
        FAIL() << "expected an exception";
    } catch (const InternalInconsistency& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Too many existing names"));
    }
    EXPECT_EQ(asked, 100000);
}

TEST(StringExtensions, Joining)
{
    EXPECT_EQ(concatenatedStringForArray({QStringLiteral("x")}, QStringLiteral(", "), QStringLiteral("<"),
                                         QStringLiteral(">")),
              QStringLiteral("<x>"));
    // Numbers are turned into text, the separator stands only between items, and the suffix
    // follows the last one.
    EXPECT_EQ(concatenatedStringForArray({1, 2.5, QStringLiteral("a")}, QStringLiteral("|"), QString(),
                                         QStringLiteral(".")),
              QStringLiteral("1|2.5|a."));
    try {
        concatenatedStringForArray({}, QStringLiteral(","), QString(), QString());
        FAIL() << "expected an exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("NSRangeException"));
    }
}
