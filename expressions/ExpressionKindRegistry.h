#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>

namespace qv::expr {

class ExpressionKind;

// Finds a node kind by its class name, as the built-in class list and plug-ins name kinds.
// Kinds defined with QV_DEFINE_EXPRESSION_KIND register themselves when the program (or the
// plug-in) is loaded; addKind registers one at run time.
class ExpressionKindRegistry {
public:
    using KindGetter = const ExpressionKind& (*)();

    static ExpressionKindRegistry& shared();

    // The first registration of a name keeps it; a second one is refused and logged.
    bool registerKind(const QString& className, KindGetter getter);
    bool addKind(const ExpressionKind& kind);

    // Nothing for an unknown name.
    const ExpressionKind* kindNamed(const QString& className) const;
    QStringList kindNames() const;

private:
    ExpressionKindRegistry() = default;

    struct Entry {
        KindGetter getter = nullptr;
        const ExpressionKind* kind = nullptr;
    };
    mutable std::mutex mutex_;
    QHash<QString, Entry> kinds_;
};

}  // namespace qv::expr
