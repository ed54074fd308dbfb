/*
 * Keeps one process-wide table from class name to node kind, guarded by a mutex. An entry holds
 * either a getter, for kinds that register at load time, or a pointer to a ready descriptor, for
 * kinds added at run time. Lookups resolve both forms to a descriptor pointer.
 */
#include "ExpressionKindRegistry.h"

#include "ExpressionKind.h"
#include "foundation/Log.h"

namespace qv::expr {

ExpressionKindRegistry& ExpressionKindRegistry::shared()
{
    // Made on first use, so static initializers in other source files can register whatever order
    // they run in.
    static ExpressionKindRegistry registry;
    return registry;
}

bool ExpressionKindRegistry::registerKind(const QString& className, KindGetter getter)
{
    {
        std::lock_guard lock(mutex_);
        auto it = kinds_.constFind(className);
        if (it == kinds_.constEnd()) {
            kinds_.insert(className, Entry{getter, nullptr});
            return true;
        }
        // Registering the same getter again is harmless and counts as success.
        if (it->getter == getter) return true;
    }
    Log::write(QStringLiteral("Expression class '%1' is defined twice; the first definition is kept.")
                   .arg(className));
    return false;
}

// Only the address is stored, so the caller must keep the descriptor alive as long as it can be
// looked up.
bool ExpressionKindRegistry::addKind(const ExpressionKind& kind)
{
    {
        std::lock_guard lock(mutex_);
        auto it = kinds_.constFind(kind.className());
        if (it == kinds_.constEnd()) {
            kinds_.insert(kind.className(), Entry{nullptr, &kind});
            return true;
        }
        if (it->kind == &kind || (it->getter && &it->getter() == &kind)) return true;
    }
    Log::write(QStringLiteral("Expression class '%1' is defined twice; the first definition is kept.")
                   .arg(kind.className()));
    return false;
}

const ExpressionKind* ExpressionKindRegistry::kindNamed(const QString& className) const
{
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        auto it = kinds_.constFind(className);
        if (it == kinds_.constEnd()) return nullptr;
        // Copied because the table may change once the lock is released.
        entry = *it;
    }
    // Outside the lock: a kind's descriptor is made on first use and may look up its base.
    return entry.kind ? entry.kind : &entry.getter();
}

QStringList ExpressionKindRegistry::kindNames() const
{
    std::lock_guard lock(mutex_);
    QStringList names = kinds_.keys();
    // QHash has no defined order; sorting makes the list repeatable.
    names.sort();
    return names;
}

}  // namespace qv::expr
