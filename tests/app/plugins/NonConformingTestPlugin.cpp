// A Qt plug-in of another kind: loadable, but its root object is no Quorvane plug-in.
#include <QObject>
#include <QtPlugin>

class SomethingElse {
public:
    virtual ~SomethingElse() = default;
    virtual QString name() const = 0;
};
#define SomethingElse_iid "org.example.SomethingElse/1"
Q_DECLARE_INTERFACE(SomethingElse, SomethingElse_iid)

class NonConformingTestPlugin : public QObject, public SomethingElse {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SomethingElse_iid)
    Q_INTERFACES(SomethingElse)

public:
    QString name() const override { return QStringLiteral("not for Quorvane"); }
};

#include "NonConformingTestPlugin.moc"
