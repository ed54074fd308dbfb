/*
 * Reads, writes and clears a toolbar's arrangement in the user defaults, using one key built from
 * the toolbar's identifier.
 */
#include "ToolbarItem.h"

#include "foundation/UserDefaults.h"

namespace qv::app {

QStringList ToolbarConfiguration::itemIdentifiers() const
{
    const QVariant saved = UserDefaults::standardUserDefaults().objectForKey(defaultsKey());
    if (!saved.isValid()) return delegate_.toolbarDefaultItemIdentifiers();
    const QStringList allowed = delegate_.toolbarAllowedItemIdentifiers();
    QStringList items;
    // Saved order is kept. If none of the saved items is still allowed the result is empty; the
    // defaults apply just when nothing is saved.
    for (const QString& id : saved.toStringList())
        if (allowed.contains(id)) items.append(id);
    return items;
}

void ToolbarConfiguration::setItemIdentifiers(const QStringList& identifiers)
{
    UserDefaults::standardUserDefaults().setObject(identifiers, defaultsKey());
}

void ToolbarConfiguration::resetToDefaults()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(defaultsKey());
}

}  // namespace qv::app
