#pragma once

#include "foundation/CharacterSet.h"

#include <QString>
#include <optional>

namespace qv {
class Scanner;
}

namespace qv::marketdata {

// A ticker token: a run of characters outside the label's illegal set.
class Label {
public:
    enum class Kind { Plain, Alphanumeric, Letter };

    // Reads one token; nothing when the scanner holds no further token.
    static std::optional<Label> initWithScanner(Scanner& scanner, Kind kind = Kind::Plain);
    // The first token of the string.
    static std::optional<Label> initWithString(const QString& text, Kind kind = Kind::Plain);

    const QString& labelAsString() const { return text_; }
    void setLabelWithString(const QString& text) { text_ = text; }
    Kind kind() const { return kind_; }

    // White space, line ends and "," ":" ";" for a plain label; every non-alphanumeric or
    // every non-letter character for the other two kinds.
    static CharacterSet illegalCharacterSet(Kind kind = Kind::Plain);

    bool operator==(const Label& other) const { return text_ == other.text_; }
    std::strong_ordering operator<=>(const Label& other) const;

private:
    Label(QString text, Kind kind) : text_(std::move(text)), kind_(kind) {}
    QString text_;
    Kind kind_ = Kind::Plain;
};

size_t qHash(const Label& label, size_t seed = 0) noexcept;

}  // namespace qv::marketdata
