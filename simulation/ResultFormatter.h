#pragma once

#include "NumberPattern.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qv::sim {

// A colour in calibrated red, green, blue and alpha components from 0 to 1.
struct TextColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const TextColor&) const = default;
};

// How the results show the values of one kind of result. Numbers go through a number pattern,
// dates through a calendar format; percentages are numbers of per cent, shown with the percent
// sign after them and not scaled. The minimum and maximum bound only what the formatter would
// accept as input; they do not change what it shows. A formatter does not change once made.
class ResultFormatter {
public:
    enum class Kind {
        Money,                  // "#,###.00;0.00;-#,###.00", minimum 0
        Integer,                // "#,##0"
        Volume,                 // "#,###;0;0", minimum 0
        ShareChange,            // "#,###;[Red]-#,###", positive values green
        ExtremePercentage,      // "##.0%;0.0%;0.0%", minimum 0, maximum 100
        ChangePercentage,       // "#0.0%;0.0%;[Red]-#0.0%", minimum 0, maximum 100, positive values green
        PerformancePercentage,  // "#0.0%;0.0%;[Red]-#0.0%", minimum 0, maximum 100
        Date,                   // the calendar format "%m/%d/%y"
    };

    explicit ResultFormatter(Kind kind);
    static std::shared_ptr<const ResultFormatter> make(Kind kind) { return std::make_shared<const ResultFormatter>(kind); }

    Kind kind() const { return kind_; }
    // The number pattern, or the calendar format of the date formatter.
    const QString& format() const { return format_; }
    std::optional<double> minimum() const { return minimum_; }
    std::optional<double> maximum() const { return maximum_; }

    // A number through the pattern, a date through the calendar format; a text as it stands;
    // the null marker (and no value) shows empty.
    QString stringForObjectValue(const QVariant& value) const;
    // The colour the formatter draws the value in, if it sets one.
    std::optional<TextColor> textColorForObjectValue(const QVariant& value) const;

    static constexpr TextColor red() { return {1, 0, 0, 1}; }
    static constexpr TextColor green() { return {0, 0.7, 0, 1}; }

private:
    Kind kind_;
    QString format_;
    std::optional<NumberPattern> pattern_;
    std::optional<double> minimum_;
    std::optional<double> maximum_;
    bool positiveGreen_ = false;
};

// Whether a value is a number the formatters take (a float or a 32-bit integer).
bool isNumberValue(const QVariant& value);

// The text the results show for a value: the formatter's, or without one the value's own text
// (a text as it stands, an integer in decimal, the null marker empty).
QString resultText(const QVariant& value, const ResultFormatter* formatter);

}  // namespace qv::sim
