/*
 * Cuts ticker tokens out of text with a set of illegal characters that depends on the kind.
 * Comparison and hash use the text alone, so equal texts of different kinds are one key.
 */
#include "Label.h"

#include "foundation/Scanner.h"

#include <QHash>

namespace qv::marketdata {

CharacterSet Label::illegalCharacterSet(Kind kind)
{
    switch (kind) {
    case Kind::Alphanumeric: return CharacterSet::alphanumerics().inverted();
    case Kind::Letter: return CharacterSet::letters().inverted();
    case Kind::Plain: break;
    }
    static const CharacterSet plain =
        CharacterSet::whitespaceAndNewlines().united(CharacterSet::fromCharacters(QStringLiteral(",:;")));
    return plain;
}

std::optional<Label> Label::initWithScanner(Scanner& scanner, Kind kind)
{
    const CharacterSet illegal = illegalCharacterSet(kind);
    // From ",IBM;MSFT" a plain label skips the comma, takes IBM and leaves the scanner at the
    // semicolon, so the next call gives MSFT.
    scanner.scanCharactersFromSet(illegal);
    QString token;
    // Text made up of illegal characters alone ends here, so no empty label is returned.
    if (!scanner.scanUpToCharactersFromSet(illegal, &token)) return std::nullopt;
    return Label(std::move(token), kind);
}

std::optional<Label> Label::initWithString(const QString& text, Kind kind)
{
    Scanner scanner(text);
    return initWithScanner(scanner, kind);
}

std::strong_ordering Label::operator<=>(const Label& other) const
{
    const int c = QString::compare(text_, other.text_, Qt::CaseSensitive);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

size_t qHash(const Label& label, size_t seed) noexcept
{
    return ::qHash(label.labelAsString(), seed);
}

}  // namespace qv::marketdata
