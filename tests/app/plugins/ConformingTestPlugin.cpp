// A plug-in as a third party would write one: an expression kind with several keywords (one
// taken by a built-in kind, two differing only in case) and two data sources (one under the
// display name of a built-in source).
#include "app/QuorvanePluginProtocol.h"
#include "expressions/BranchExpression.h"
#include "expressions/ExpressionConstants.h"
#include "expressions/ExpressionKindFor.h"
#include "marketdata/DataSourceClass.h"
#include "marketdata/PriceDataSet.h"
#include "marketdata/SingleSourceDataSetFactory.h"

#include <QObject>

namespace testplugin {

using namespace qv::expr;
using qv::marketdata::DataSourceClass;

// Evaluates to double its single argument. The plug-in below offers the kind by the address of its
// static descriptor, and each separately loaded copy of the library has its own, so two installed
// copies give two different kinds under the same keywords.
class TwiceFunction final : public BranchExpression {
    QV_EXPRESSION_KIND(TwiceFunction, BranchExpression)
    using BranchExpression::BranchExpression;

    static const ParameterDescriptions& parameterDescriptions()
    {
        // The one slot has index 0, which is the index floatValueForDictionary() reads.
        static const ParameterDescriptions slots{ParameterDescription::parameterDescriptionNumericType(
            FloatType, nullptr, false, QStringLiteral("Value"), QStringLiteral("The value to double."))};
        return slots;
    }
    static DescriptionRecord userDescriptionDictionary()
    {
        // PluginManagerTest expects the keywords in this order. "Foo" comes before "foo", so it is
        // "foo" that is turned down where case is ignored.
        return {QStringLiteral("Twice"),
                {QStringLiteral("Twice"), QStringLiteral("Foo"), QStringLiteral("foo"), QStringLiteral("Close")},
                {QStringLiteral("Plug-in")},
                QStringLiteral("Doubles a value."),
                QStringLiteral("Twice(x) is x + x.")};
    }
    bool hasFloatValue() const override { return true; }
    float floatValueForDictionary(EvaluationDictionary& dictionary) override
    {
        // The argument is evaluated once and then doubled: 1.5 gives 3.
        return 2.0f * subExpression(0)->floatValueForDictionary(dictionary);
    }
};

QV_DEFINE_EXPRESSION_KIND(TwiceFunction);

// A source without any prices: whatever stock or dates are asked for, the request fails with a
// message.
class ConstantSource : public qv::marketdata::SingleSourceDataSetFactory {
public:
    static const DataSourceClass& dataSourceClass();
    const DataSourceClass& factoryClass() const override { return dataSourceClass(); }
    std::shared_ptr<qv::marketdata::PriceDataSet> createPriceDataSetForStartDate(const qv::DateBound&,
                                                                                 const qv::DateBound&,
                                                                                 const QString& stockString,
                                                                                 QString& failureString) override
    {
        // Failure is reported in two parts, the reason in the caller's string and a null result.
        // For stock "ABC" the message ends in "no prices for ABC."
        failureString = QStringLiteral("The test source holds no prices for %1.").arg(stockString);
        return nullptr;
    }
};

// Overrides the split answer to true, by which a test can recognise this descriptor in the
// registry.
class ConstantSourceClass : public qv::marketdata::PlainDataSourceClass<ConstantSource> {
public:
    ConstantSourceClass() : PlainDataSourceClass(QStringLiteral("ConstantSource")) {}
    bool canAdjustForSplits() const override { return true; }
};

// Defined outside the class because ConstantSourceClass derives from a template over
// ConstantSource and is complete only from here on.
const DataSourceClass& ConstantSource::dataSourceClass()
{
    // A single static object, since descriptors are compared by address.
    static const ConstantSourceClass descriptor;
    return descriptor;
}

// A second descriptor over the same factory type. Its own address is what lets
// nameForDataSetFactoryClass() give it another display name.
const DataSourceClass& impostorSourceClass()
{
    static const qv::marketdata::PlainDataSourceClass<ConstantSource> descriptor(QStringLiteral("ImpostorSource"));
    return descriptor;
}

class ConformingTestPlugin : public QObject, public qv::app::QuorvanePluginProtocol {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvanePluginProtocol_iid)
    Q_INTERFACES(qv::app::QuorvanePluginProtocol)

public:
    QList<const ExpressionKind*> branchExpressionClasses() const override { return {&TwiceFunction::staticKind()}; }
    QList<const DataSourceClass*> dataSetFactoryClasses() const override
    {
        // The order is relied on: PluginManagerTest takes index 0 as the plug-in's own source and
        // index 1 as the one with the built-in name.
        return {&ConstantSource::dataSourceClass(), &impostorSourceClass()};
    }
    QString nameForDataSetFactoryClass(const DataSourceClass& factoryClass) const override
    {
        // The first name has to match the built-in source's display name exactly, or there is no
        // clash to test. Any descriptor other than the impostor gets the second name.
        return &factoryClass == &impostorSourceClass() ? QStringLiteral("Random (fictional data)")
                                                       : QStringLiteral("Test plug-in prices");
    }
};

}  // namespace testplugin

#include "ConformingTestPlugin.moc"
