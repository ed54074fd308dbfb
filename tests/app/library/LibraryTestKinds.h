#pragma once

#include "expressions/BranchExpression.h"
#include "expressions/ExpressionKind.h"

#include <QString>

namespace qv::test {

// Kinds as a plug-in brings them, registered with the kind registry when the test program loads.

// Three arguments, the second constant with a range, a relationship between the first two, two
// categories and two keywords.
class BandwidthTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(BandwidthTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary();
    static const expr::ParameterDescriptions& parameterDescriptions();
    static const expr::ParameterRelationships& parameterRelationships();
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(expr::EvaluationDictionary& dictionary) override;
};

// A name in lower case, in a category in lower case and in one it shares with the band.
class AdaptiveTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(AdaptiveTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary();
    static const expr::ParameterDescriptions& parameterDescriptions();
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(expr::EvaluationDictionary&) override { return 0.0f; }
};

// Markup, entities and placeholders in every text a page shows.
class HostileTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(HostileTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary();
    static const expr::ParameterDescriptions& parameterDescriptions();
    static const expr::ParameterRelationships& parameterRelationships();
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(expr::EvaluationDictionary&) override { return 0.0f; }
};

// An argument with a numeric type the page does not know.
class OddTypeTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(OddTypeTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary();
    static const expr::ParameterDescriptions& parameterDescriptions();
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(expr::EvaluationDictionary&) override { return 0.0f; }
};

// No keyword, no category and no argument.
class UnlistedTestKind final : public expr::BranchExpression {
    QV_EXPRESSION_KIND(UnlistedTestKind, expr::BranchExpression)
    using BranchExpression::BranchExpression;
    static expr::DescriptionRecord userDescriptionDictionary();
    static const expr::ParameterDescriptions& parameterDescriptions();
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(expr::EvaluationDictionary&) override { return 0.0f; }
};

// Neither a branch kind nor a literal kind.
class OpaqueTestKind final : public expr::Expression {
    QV_EXPRESSION_KIND(OpaqueTestKind, expr::Expression)
    static expr::DescriptionRecord userDescriptionDictionary();
    bool isConstant() const override { return true; }
    int32_t firstDayOfRequiredDataForDictionary(expr::EvaluationDictionary&) override;
    int32_t lastDayOfRequiredDataForDictionary(expr::EvaluationDictionary&) override;
    bool validateExpressionTreeTypesWithFailureTable(expr::Table&) const override { return true; }
};

// A test template that shows each placeholder between markers, so a page can be compared whole.
QString writeMarkerTemplate(const QString& folder);

}  // namespace qv::test
