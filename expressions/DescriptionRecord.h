#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qv::expr {

// Keys of the description record in its dictionary form; each text equals its name.
inline const QString ExpressionNameKey = QStringLiteral("ExpressionNameKey");
inline const QString ExpressionKeywordsKey = QStringLiteral("ExpressionKeywordsKey");
inline const QString ExpressionCategoriesKey = QStringLiteral("ExpressionCategoriesKey");
inline const QString ShortDescriptionKey = QStringLiteral("ShortDescriptionKey");
inline const QString LongDescriptionKey = QStringLiteral("LongDescriptionKey");

// What a kind tells about itself: display name, keywords (the first is the main one),
// categories and two descriptions. Kinds build a fresh record at each request.
struct DescriptionRecord {
    QString name = QStringLiteral("No name");
    QStringList keywords;
    QStringList categories{QStringLiteral("Uncategorized")};
    QString shortDescription = QStringLiteral("No description");
    QString longDescription = QStringLiteral("No description");

    QVariantMap toDictionary() const;
};

}  // namespace qv::expr
