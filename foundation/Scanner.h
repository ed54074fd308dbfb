#pragma once

#include "CharacterSet.h"

#include <QString>
#include <cstdint>

namespace qv {

// Reads tokens and numbers from a text, left to right. Before every read the scanner skips its
// skip characters (white space and line ends unless changed). A read that fails leaves the
// position where it was; a read that succeeds also consumes the characters skipped before it.
// Literal strings match ignoring case unless case sensitivity is switched on.
class Scanner {
public:
    explicit Scanner(QString text);

    const QString& string() const { return text_; }
    qsizetype scanLocation() const { return location_; }
    void setScanLocation(qsizetype location);

    const CharacterSet& charactersToBeSkipped() const { return skip_; }
    void setCharactersToBeSkipped(CharacterSet set) { skip_ = std::move(set); }
    bool caseSensitive() const { return caseSensitive_; }
    void setCaseSensitive(bool on) { caseSensitive_ = on; }

    // True when nothing but skip characters is left. Does not move the position.
    bool isAtEnd() const;
    // The text from the position to the end, skip characters included.
    QString remainingString() const { return text_.mid(location_); }

    bool scanString(const QString& literal, QString* into = nullptr);
    bool scanCharactersFromSet(const CharacterSet& set, QString* into = nullptr);
    bool scanUpToCharactersFromSet(const CharacterSet& set, QString* into = nullptr);
    bool scanUpToString(const QString& literal, QString* into = nullptr);

    // Optional sign and decimal digits; values beyond the type saturate, all digits are consumed.
    bool scanInt(int32_t* value = nullptr);
    bool scanLongLong(int64_t* value = nullptr);
    // Optional sign, digits with an optional decimal point and fraction (at least one digit), an
    // optional exponent. Always read with "." as the decimal point, whatever the locale.
    bool scanDouble(double* value = nullptr);
    bool scanFloat(float* value = nullptr);

private:
    qsizetype skipped() const;  // position after the skip characters
    qsizetype matchDecimal(qsizetype from) const;  // end of a decimal float starting at from, or -1

    QString text_;
    qsizetype location_ = 0;
    CharacterSet skip_;
    bool caseSensitive_ = false;
};

}  // namespace qv
