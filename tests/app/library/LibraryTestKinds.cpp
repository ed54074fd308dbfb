/*
 * Supplies made-up expression kinds whose descriptions, slots and relationships cover ordinary and
 * awkward cases, together with a template file that prints each part of a description between
 * markers. A kind answers through static functions, so its texts can be read without building an
 * expression. Slot and relationship tables are function-local statics, built on the first call and
 * returned by reference. Evaluation plays little part: the bandwidth kind passes on its first
 * argument's value, and the other float-valued kinds answer 0.
 */
#include "LibraryTestKinds.h"

#include "expressions/ExpressionConstants.h"
#include "expressions/ExpressionKindFor.h"
#include "expressions/GreaterOrEqualRelationship.h"
#include "expressions/Range.h"

#include <QDir>
#include <QFile>

namespace qv::test {

using namespace expr;

QV_DEFINE_EXPRESSION_KIND(BandwidthTestKind);
QV_DEFINE_EXPRESSION_KIND(AdaptiveTestKind);
QV_DEFINE_EXPRESSION_KIND(HostileTestKind);
QV_DEFINE_EXPRESSION_KIND(OddTypeTestKind);
QV_DEFINE_EXPRESSION_KIND(OpaqueTestKind);
QV_DEFINE_EXPRESSION_KIND(UnlistedTestKind);

DescriptionRecord BandwidthTestKind::userDescriptionDictionary()
{
    // The record is filled by position: name, keywords, categories, then the short and the long
    // description. Keywords and categories are both lists of strings, so swapping them would still
    // compile.
    return {QStringLiteral("Test Bandwidth"),
            {QStringLiteral("TestBandwidth"), QStringLiteral("TBW")},
            {QStringLiteral("Plug-in Tests"), VolatilityCategory},
            QStringLiteral("Width of a test band."),
            QStringLiteral("The distance between the upper and the lower line of a test band.")};
}

const ParameterDescriptions& BandwidthTestKind::parameterDescriptions()
{
    // The order counts, since relationships and subExpression() address slots by index: 0 is the
    // upper line, 1 the period, 2 the lower line.
    static const ParameterDescriptions slots{
        ParameterDescription(FloatType, nullptr, false, QStringLiteral("Upper line"),
                             QStringLiteral("The band's upper line.")),
        ParameterDescription(IntegerType, Range::intRangeWithLowerBound(2, 500), true, QStringLiteral("Period"),
                             QStringLiteral("Days over which the band is made.")),
        ParameterDescription(BooleanType, nullptr, false, QStringLiteral("Lower line"),
                             QStringLiteral("The band's lower line.")),
    };
    return slots;
}

const ParameterRelationships& BandwidthTestKind::parameterRelationships()
{
    // {0, 1} are slot indexes, here the upper line and the period. A slot inserted before them
    // would need these numbers changed too.
    static const ParameterRelationships relationships{
        ParameterRelationship({0, 1}, GreaterOrEqualRelationship::relationship()),
    };
    return relationships;
}

float BandwidthTestKind::floatValueForDictionary(EvaluationDictionary& dictionary)
{
    // Only slot 0 is evaluated; the period and the lower line have no influence on the value.
    return subExpression(0)->floatValueForDictionary(dictionary);
}

DescriptionRecord AdaptiveTestKind::userDescriptionDictionary()
{
    // Filled by field name, which leaves both description texts as a fresh record has them.
    DescriptionRecord record;
    record.name = QStringLiteral("adaptive test");
    record.keywords = {QStringLiteral("AdaptiveTest")};
    // The second category has to stay spelled as in BandwidthTestKind, or the two kinds no longer
    // share one.
    record.categories = {QStringLiteral("data tests"), QStringLiteral("Plug-in Tests")};
    return record;
}

const ParameterDescriptions& AdaptiveTestKind::parameterDescriptions()
{
    static const ParameterDescriptions none;
    return none;
}

DescriptionRecord HostileTestKind::userDescriptionDictionary()
{
    // The keyword and the long description contain placeholders that writeMarkerTemplate() also
    // uses. A page that substitutes again in text it has already inserted would expand them, and
    // one that skips escaping would lose the ready-made entity at the end.
    return {QStringLiteral("<b>Bold</b> & \"Co\""),
            {QStringLiteral("Hostile"), QStringLiteral("<<LongDescription>>")},
            {QStringLiteral("<i>Tests</i>")},
            QStringLiteral("short"),
            QStringLiteral("<script>alert(1)</script> <<Keywords>> &amp;")};
}

namespace {
// Accepts every number, so the constraint matters only for its description, which needs escaping
// in HTML.
class MarkupConstraint : public NumericConstraint {
public:
    QString constraintDescription() const override { return QStringLiteral("<1 & >0"); }
    bool numberIsConstrained(const Number&) const override { return true; }
};
// The counterpart for relationships: it holds for any numbers and contributes only its text.
class MarkupRelationship : public NumericRelationship {
public:
    QString relationshipDescription() const override { return QStringLiteral("a<b>c</b>"); }
    bool numbersObeyRelationship(const std::vector<Number>&) const override { return true; }
};
}  // namespace

const ParameterDescriptions& HostileTestKind::parameterDescriptions()
{
    // The slot's name is itself a placeholder, and its description closes a table row and opens
    // another, which would add a row to a table if inserted unescaped.
    static const ParameterDescriptions slots{
        ParameterDescription(FloatType, std::make_shared<MarkupConstraint>(), false,
                             QStringLiteral("<<ParameterRelationships>>"), QStringLiteral("</td></tr><tr><td>")),
    };
    return slots;
}

const ParameterRelationships& HostileTestKind::parameterRelationships()
{
    // A relationship over a single slot, which works because MarkupRelationship ignores the
    // numbers it is given.
    static const ParameterRelationships relationships{
        ParameterRelationship({0}, std::make_shared<MarkupRelationship>()),
    };
    return relationships;
}

DescriptionRecord OddTypeTestKind::userDescriptionDictionary()
{
    DescriptionRecord record;
    record.name = QStringLiteral("Odd Type");
    record.keywords = {QStringLiteral("OddType")};
    return record;
}

const ParameterDescriptions& OddTypeTestKind::parameterDescriptions()
{
    // The type is a bare 7 where the other kinds pass a named constant such as FloatType.
    static const ParameterDescriptions slots{ParameterDescription(7, nullptr, false, QStringLiteral("x"), QString())};
    return slots;
}

DescriptionRecord OpaqueTestKind::userDescriptionDictionary()
{
    DescriptionRecord record;
    record.name = QStringLiteral("Opaque");
    record.keywords = {QStringLiteral("Opaque")};
    return record;
}

DescriptionRecord UnlistedTestKind::userDescriptionDictionary()
{
    DescriptionRecord record;
    record.name = QStringLiteral("Unlisted");
    // Keywords are not assigned at all; the empty category list is written out to make plain that
    // the kind belongs nowhere.
    record.categories = {};
    return record;
}

const ParameterDescriptions& UnlistedTestKind::parameterDescriptions()
{
    static const ParameterDescriptions none;
    return none;
}

int32_t OpaqueTestKind::firstDayOfRequiredDataForDictionary(EvaluationDictionary&)
{
    // Both ends of the required range answer TIME_INDEPENDENT instead of a day, in keeping with
    // isConstant() being true for this kind.
    return TIME_INDEPENDENT;
}

int32_t OpaqueTestKind::lastDayOfRequiredDataForDictionary(EvaluationDictionary&)
{
    return TIME_INDEPENDENT;
}

QString writeMarkerTemplate(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("marker-template.html"));
    QFile file(path);
    // An empty path tells the caller that the file could not be opened.
    if (!file.open(QIODevice::WriteOnly)) return {};
    // The expression name stands at both ends, so a substitution that stops after the first match
    // shows up behind [N2].
    file.write("[N]<<ExpressionName>>[L]<<LongDescription>>[C]<<Categories>>[K]<<Keywords>>"
               "[P]<<ParameterDescriptions>>[R]<<ParameterRelationships>>[N2]<<ExpressionName>>");
    // The QFile destructor closes the file on return, so the text is written out before the caller
    // opens the path.
    return path;
}

}  // namespace qv::test
