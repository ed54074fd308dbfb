/*
 * Each set is a closure over a membership test, and combining sets copies the tests into a new
 * closure, so a result does not depend on its operands staying alive.
 */
#include "CharacterSet.h"

namespace qv {

namespace {
bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x000A || u == 0x000B || u == 0x000C || u == 0x000D || u == 0x0085 ||
           u == 0x2028 || u == 0x2029;
}
}  // namespace

CharacterSet CharacterSet::inverted() const
{
    Test t = test_;
    // A set without a test holds nothing, so its inverse holds every character; the check also
    // avoids calling an empty std::function, which would throw.
    return CharacterSet([t](QChar c) { return !(t && t(c)); });
}

CharacterSet CharacterSet::united(const CharacterSet& other) const
{
    Test a = test_, b = other.test_;
    return CharacterSet([a, b](QChar c) { return (a && a(c)) || (b && b(c)); });
}

CharacterSet CharacterSet::whitespace()
{
    // isSpace() is true for line ends too, so they are taken out again here.
    return CharacterSet([](QChar c) { return c.isSpace() && !isNewline(c); });
}

CharacterSet CharacterSet::newlines()
{
    return CharacterSet(isNewline);
}

CharacterSet CharacterSet::whitespaceAndNewlines()
{
    return CharacterSet([](QChar c) { return c.isSpace() || isNewline(c); });
}

CharacterSet CharacterSet::alphanumerics()
{
    // Marks count so that a decomposed letter, such as "e" followed by U+0301, stays whole.
    return CharacterSet([](QChar c) { return c.isLetterOrNumber() || c.isMark(); });
}

CharacterSet CharacterSet::letters()
{
    return CharacterSet([](QChar c) { return c.isLetter() || c.isMark(); });
}

CharacterSet CharacterSet::decimalDigits()
{
    return CharacterSet([](QChar c) { return c.isDigit(); });
}

CharacterSet CharacterSet::fromCharacters(const QString& characters)
{
    return CharacterSet([characters](QChar c) { return characters.contains(c); });
}

}  // namespace qv
