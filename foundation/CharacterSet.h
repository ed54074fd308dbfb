#pragma once

#include <QChar>
#include <QString>
#include <functional>

namespace qv {

// A set of characters given by a membership test, as the text scanner and the ticker labels use.
class CharacterSet {
public:
    using Test = std::function<bool(QChar)>;

    CharacterSet() = default;  // the empty set
    explicit CharacterSet(Test test) : test_(std::move(test)) {}

    bool contains(QChar c) const { return test_ && test_(c); }
    bool isEmpty() const { return !test_; }

    CharacterSet inverted() const;
    CharacterSet united(const CharacterSet& other) const;

    static CharacterSet whitespace();            // blanks and tabs (no line ends)
    static CharacterSet newlines();              // line feed, carriage return and the other line ends
    static CharacterSet whitespaceAndNewlines(); // the two above
    static CharacterSet alphanumerics();         // letters, marks and digits
    static CharacterSet letters();               // letters and marks
    static CharacterSet decimalDigits();
    static CharacterSet fromCharacters(const QString& characters);

private:
    Test test_;
};

}  // namespace qv
