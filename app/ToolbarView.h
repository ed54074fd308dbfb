#pragma once

#include "ToolbarItem.h"

#include <QHash>
#include <QToolBar>
#include <functional>

class QAction;

namespace qv::app {

// A window's toolbar built from its configuration: the delegate's items in the arrangement the
// user saved, a palette to rearrange them, and each item enabled as the delegate validates it.
class ToolbarView : public QToolBar {
    Q_OBJECT
public:
    using ViewProvider = std::function<QWidget*(const ToolbarItem&)>;

    ToolbarView(ToolbarConfiguration& configuration, ViewProvider views, QWidget* parent = nullptr);

    ToolbarConfiguration& configuration() { return configuration_; }
    // The items shown, in order.
    QStringList itemIdentifiers() const { return shown_; }
    QAction* actionForItem(const QString& identifier) const { return actions_.value(identifier); }
    void validateItems();
    void runCustomizationPalette();
    void setItemIdentifiers(const QStringList& identifiers);

private:
    void rebuild();

    ToolbarConfiguration& configuration_;
    ViewProvider views_;
    QStringList shown_;
    QHash<QString, QAction*> actions_;
};

}  // namespace qv::app
