#pragma once

#include <QString>

namespace qv::sim {

// A number pattern of the results: up to three parts "positive;zero;negative" (with two parts
// the first serves zero as well). In a part "#" is an optional digit, "0" a required digit, ","
// groups thousands, "." is the decimal point and "[Red]" asks for the part to be drawn in red;
// any other character is written as it stands. Every part writes the number without its sign,
// so a minus sign is one of those characters; with one part a negative value gets a minus sign
// before it. A value that is not finite is written "nan", "inf" or "-inf", without the part.
class NumberPattern {
public:
    explicit NumberPattern(const QString& pattern);

    const QString& pattern() const { return pattern_; }
    QString format(double value) const;
    // Whether the part that formats the value is drawn in red.
    bool isRed(double value) const;

private:
    struct Part {
        QString prefix;
        QString suffix;
        int minimumIntegerDigits = 0;
        int minimumFractionDigits = 0;
        int maximumFractionDigits = 0;
        bool grouping = false;
        bool red = false;
    };
    static Part parsePart(QString text);
    const Part& partFor(double value) const;
    static QString formatMagnitude(const Part& part, double magnitude);

    QString pattern_;
    Part positive_;
    Part zero_;
    Part negative_;
    bool hasNegativePart_ = false;
};

}  // namespace qv::sim
