/*
 * Builds the HTML description page of one expression kind by reading a template and replacing its
 * placeholders with text taken from the kind. htmlString drives the work: it fills in the name,
 * description, categories and keywords, then hands the same string to the two insert methods for
 * the parameter and relationship tables. The table rows with content are made by
 * htmlForRowOfStrings, which is where their cell texts get escaped. No page is cached, so each
 * call reads the template and queries the kind again, and failures leave as raised exceptions.
 */
#include "ExpressionInfoPage.h"

#include "expressions/BooleanConstant.h"
#include "expressions/ExpressionConstants.h"
#include "expressions/ExpressionKind.h"
#include "expressions/FloatConstant.h"
#include "expressions/IntegerConstant.h"
#include "expressions/NumericConstraint.h"
#include "expressions/NumericRelationship.h"
#include "expressions/ParameterDescription.h"
#include "expressions/ParameterRelationship.h"
#include "foundation/Exception.h"
#include "foundation/StringExtensions.h"

#include <QFile>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// within qv::app it would refer to a symbol of that namespace that does not exist.
static void initExpressionLibraryResources()
{
    Q_INIT_RESOURCE(expressionlibrary);
}

namespace qv::app {

namespace {

const QString InvalidTypeName = QStringLiteral("InvalidType");

// A list joined with ", " and ended with "."; an empty list gives just the full stop.
QString sentenceOfList(const QStringList& items)
{
    if (items.isEmpty()) return QStringLiteral(".");
    QVariantList elements;
    for (const QString& item : items) elements.append(item);
    // The last two arguments are the text before and after the whole list: "Math" and "Stats" give
    // "Math, Stats.".
    return concatenatedStringForArray(elements, QStringLiteral(", "), QString(), QStringLiteral("."));
}

// A value outside the four listed types stops the page instead of leaving a blank cell.
QString numericTypeName(int32_t type)
{
    switch (type) {
    case expr::UndefinedType: return QStringLiteral("Undefined");
    case expr::BooleanType: return QStringLiteral("Boolean");
    case expr::IntegerType: return QStringLiteral("Integer");
    case expr::FloatType: return QStringLiteral("Float");
    default: raise(InvalidTypeName, QStringLiteral("Invalid numeric type in htmlString."));
    }
}

}  // namespace

ExpressionInfoPage::ExpressionInfoPage(const expr::ExpressionKind* expressionClass)
    : ExpressionInfoPage(expressionClass, defaultTemplateFilePath())
{
}

ExpressionInfoPage::ExpressionInfoPage(const expr::ExpressionKind* expressionClass, QString templateFilePath)
    : expressionClass_(expressionClass), templateFilePath_(std::move(templateFilePath))
{
}

// Registers the resource on the first call, through the initialiser of a local static that C++
// runs once; the comma expression only supplies a value to store. A page given its own template
// path does not come through here.
QString ExpressionInfoPage::defaultTemplateFilePath()
{
    // The resource lives in a static library: it is there only once it has been asked for.
    static const bool initialised = (initExpressionLibraryResources(), true);
    (void)initialised;
    return QStringLiteral(":/ExpressionInfoPageTemplate.html");
}

// Turns a missing kind into an assertion before it is dereferenced. The insert methods are public
// and can be called without htmlString, so they ask here too.
const expr::ExpressionKind& ExpressionInfoPage::describedKind() const
{
    QV_ASSERT(expressionClass_, QStringLiteral("An expression page has no expression class"));
    return *expressionClass_;
}

QString ExpressionInfoPage::htmlForRowOfStrings(const QVariantList& strings)
{
    QVariantList cells;
    cells.reserve(strings.size());
    // Cells are escaped one by one before the join, because escaping the finished row would also
    // escape the row's own tags.
    for (const QVariant& element : strings) {
        // The element's string value, as the join would write it, then escaped.
        cells.append(concatenatedStringForArray({element}, QString(), QString(), QString()).toHtmlEscaped());
    }
    return concatenatedStringForArray(cells, QStringLiteral("</p></td>\n<td><p>"), QStringLiteral("<tr><td><p>"),
                                      QStringLiteral("</p></td></tr>\n"));
}

QString ExpressionInfoPage::htmlString() const
{
    const expr::ExpressionKind& kind = describedKind();
    QFile file(templateFilePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        raise(QStringLiteral("FileSystemException"),
              QStringLiteral("The page template %1 could not be read.").arg(templateFilePath_));
    }
    QString html = QString::fromUtf8(file.readAll());

    // Escaped texts hold no "<", so no text can form a placeholder for a later replacement.
    const expr::DescriptionRecord record = kind.userDescriptionDictionary();
    html.replace(ExpressionNamePlaceholder, record.name.toHtmlEscaped());
    html.replace(LongDescriptionPlaceholder, record.longDescription.toHtmlEscaped());
    html.replace(CategoriesPlaceholder, sentenceOfList(record.categories).toHtmlEscaped());
    html.replace(KeywordsPlaceholder, sentenceOfList(record.keywords).toHtmlEscaped());
    insertParameterDescriptionsInHTMLString(html);
    insertParameterRelationshipsInHTMLString(html);
    return html;
}

void ExpressionInfoPage::insertParameterDescriptionsInHTMLString(QString& html) const
{
    const expr::ExpressionKind& kind = describedKind();
    QString rows;
    if (kind.isBranchKind()) {
        rows = QStringLiteral("<tr><td><h5>Index</h5></td><td><h5>Name</h5></td><td><h5>Numeric Type</h5></td>"
                              "<td><h5>Time dependence</h5></td><td><h5>Allowed Range</h5></td>"
                              "<td><h5>Description</h5></td></tr>");
        // Counts from 1 in the order the kind lists its parameters: the increment comes before
        // use, so the first row shows 1.
        int position = 0;
        for (const expr::ParameterDescription& parameter : kind.parameterDescriptions()) {
            const auto& constraint = parameter.numericConstraint();
            rows += htmlForRowOfStrings({QString::number(++position), parameter.name(),
                                         numericTypeName(parameter.numericType()),
                                         parameter.isConstant() ? QStringLiteral("Constant") : QStringLiteral("Variable"),
                                         constraint ? constraint->constraintDescription() : QStringLiteral("All"),
                                         parameter.userDescription()});
        }
    } else if (kind.isKindOfKind(expr::FloatConstant::staticKind())) {
        rows = htmlForRowOfStrings({QStringLiteral("A single floating point number, e.g. 1.75.")});
    } else if (kind.isKindOfKind(expr::IntegerConstant::staticKind())) {
        rows = htmlForRowOfStrings({QStringLiteral("A single integer number, e.g. 7.")});
    } else if (kind.isKindOfKind(expr::BooleanConstant::staticKind())) {
        rows = htmlForRowOfStrings({QStringLiteral("A single boolean value, i.e. true or false.")});
    } else {
        raise(InvalidTypeName, QStringLiteral("Invalid literal class in htmlString."));
    }
    // The string changes only here, so a raise above leaves the caller's text untouched.
    html.replace(ParameterDescriptionsPlaceholder, rows);
}

void ExpressionInfoPage::insertParameterRelationshipsInHTMLString(QString& html) const
{
    const expr::ExpressionKind& kind = describedKind();
    QString rows;
    // Literal kinds and branch kinds without relationships both get the single row of the else
    // branch.
    if (kind.isBranchKind() && !kind.parameterRelationships().empty()) {
        rows = QStringLiteral("<tr><td><h5>Parameter Indexes</h5></td><td><h5>Description of Relationship</h5></td></tr>");
        for (const expr::ParameterRelationship& relationship : kind.parameterRelationships()) {
            QStringList positions;
            // Stored indexes start at 0 and the parameter table's Index column at 1, so 0 and 2
            // become "1, 3.". Widening before the addition keeps the largest 32-bit index from
            // overflowing.
            for (int32_t index : relationship.parameterIndexes()) positions.append(QString::number(qint64(index) + 1));
            const auto& numeric = relationship.numericRelationship();
            // A relationship without a numeric part still gets its row, with an empty description
            // cell.
            rows += htmlForRowOfStrings(
                {sentenceOfList(positions), numeric ? numeric->relationshipDescription() : QString()});
        }
    } else {
        rows = htmlForRowOfStrings({QStringLiteral("Not Applicable.")});
    }
    html.replace(ParameterRelationshipsPlaceholder, rows);
}

}  // namespace qv::app
