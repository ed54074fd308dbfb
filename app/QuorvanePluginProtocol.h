#pragma once

#include <QList>
#include <QString>
#include <QtPlugin>

namespace qv::expr {
class ExpressionKind;
}
namespace qv::marketdata {
class DataSourceClass;
}

namespace qv::app {

// What a plug-in's principal class offers: new keywords of the expression language and new data
// sources. A plug-in is a Qt plug-in whose file name ends in ".plugin"; its root object is the
// principal class and implements this interface. Plug-ins are built against the program they
// are loaded into and take its classes from it.
class QuorvanePluginProtocol {
public:
    virtual ~QuorvanePluginProtocol() = default;

    // Kinds of branch expressions; each one's description record lists its keywords.
    virtual QList<const expr::ExpressionKind*> branchExpressionClasses() const = 0;
    virtual QList<const marketdata::DataSourceClass*> dataSetFactoryClasses() const = 0;
    // The display name under which a source of dataSetFactoryClasses() is registered.
    virtual QString nameForDataSetFactoryClass(const marketdata::DataSourceClass& factoryClass) const = 0;
};

}  // namespace qv::app

// The interface's identifier carries its version, so a plug-in built for another one is not taken.
#define QuorvanePluginProtocol_iid "org.quorvane.QuorvanePluginProtocol/1"
Q_DECLARE_INTERFACE(qv::app::QuorvanePluginProtocol, QuorvanePluginProtocol_iid)
