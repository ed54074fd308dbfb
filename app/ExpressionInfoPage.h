#pragma once

#include <QString>
#include <QVariantList>

namespace qv::expr {
class ExpressionKind;
}

namespace qv::app {

// The description page of one expression kind: the HTML template with the kind's name, long
// description, categories, keywords and the tables of its arguments and of the relationships
// between them put in place of the template's placeholders. Every text that comes from a kind
// (plug-ins supply their own) is HTML-escaped, so it shows as written and cannot add markup or
// placeholders of its own.
class ExpressionInfoPage {
public:
    // No kind: htmlString then has nothing to describe and raises.
    ExpressionInfoPage() : ExpressionInfoPage(nullptr) {}
    // The application's template.
    explicit ExpressionInfoPage(const expr::ExpressionKind* expressionClass);
    ExpressionInfoPage(const expr::ExpressionKind* expressionClass, QString templateFilePath);

    const expr::ExpressionKind* expressionClass() const { return expressionClass_; }
    const QString& templateFilePath() const { return templateFilePath_; }

    // The filled template. Raises "FileSystemException" when the template cannot be read and
    // "InvalidType" for a kind that is neither a branch kind nor one of the three literal kinds,
    // or whose argument has an unknown numeric type.
    QString htmlString() const;
    void insertParameterDescriptionsInHTMLString(QString& html) const;
    void insertParameterRelationshipsInHTMLString(QString& html) const;

    // One table row with a cell per element; elements that are not texts are written by their
    // string value. Each cell's text is escaped.
    static QString htmlForRowOfStrings(const QVariantList& strings);

    // Where the application's template lives (a compiled-in resource).
    static QString defaultTemplateFilePath();

    static inline const QString ExpressionNamePlaceholder = QStringLiteral("<<ExpressionName>>");
    static inline const QString LongDescriptionPlaceholder = QStringLiteral("<<LongDescription>>");
    static inline const QString CategoriesPlaceholder = QStringLiteral("<<Categories>>");
    static inline const QString KeywordsPlaceholder = QStringLiteral("<<Keywords>>");
    static inline const QString ParameterDescriptionsPlaceholder = QStringLiteral("<<ParameterDescriptions>>");
    static inline const QString ParameterRelationshipsPlaceholder = QStringLiteral("<<ParameterRelationships>>");

private:
    const expr::ExpressionKind& describedKind() const;

    const expr::ExpressionKind* expressionClass_;  // kinds live as long as the program
    QString templateFilePath_;
};

}  // namespace qv::app
