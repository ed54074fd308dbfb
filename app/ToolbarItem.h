#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qv::app {

// One item of a window's toolbar as its delegate describes it. An item without label, image and
// action is the empty item an unknown identifier gives.
struct ToolbarItem {
    QString identifier;
    QString label;
    QString paletteLabel;
    QString image;  // a named application image
    std::function<void()> action;
    // The item shows a view of the window (the run button) instead of an image.
    bool isView = false;
    int minimumWidth = 0;
    int minimumHeight = 0;

    bool isEmpty() const { return label.isEmpty() && image.isEmpty() && !action && !isView; }
    // An item whose label and palette label are the same.
    static ToolbarItem make(const QString& identifier, const char* label, const char* image, std::function<void()> action)
    {
        ToolbarItem i;
        i.identifier = identifier;
        i.label = i.paletteLabel = QString::fromLatin1(label);
        i.image = QString::fromLatin1(image);
        i.action = std::move(action);
        return i;
    }
    // What an identifier the delegate does not know gives.
    static ToolbarItem empty(const QString& identifier)
    {
        ToolbarItem i;
        i.identifier = identifier;
        return i;
    }

    static inline const QString SeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");
    static inline const QString SpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItem");
    static inline const QString FlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");
    static inline const QString CustomizeToolbarItemIdentifier = QStringLiteral("NSToolbarCustomizeToolbarItem");
    static bool isStandardIdentifier(const QString& identifier)
    {
        return identifier == SeparatorItemIdentifier || identifier == SpaceItemIdentifier ||
               identifier == FlexibleSpaceItemIdentifier || identifier == CustomizeToolbarItemIdentifier;
    }
};

// What a toolbar asks of the controller it belongs to.
class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    virtual ToolbarItem toolbarItemForItemIdentifier(const QString& identifier, bool willBeInsertedIntoToolbar) = 0;
    virtual QStringList toolbarAllowedItemIdentifiers() const = 0;
    virtual QStringList toolbarDefaultItemIdentifiers() const = 0;
    // Whether the command behind an item can run now.
    virtual bool validateToolbarItem(const QString&) const { return true; }
};

// A toolbar's identifier, its delegate and the items the user arranged, saved automatically in
// the user defaults under the toolbar's identifier.
class ToolbarConfiguration {
public:
    ToolbarConfiguration(QString identifier, ToolbarDelegate& delegate)
        : identifier_(std::move(identifier)), delegate_(delegate)
    {
    }

    const QString& identifier() const { return identifier_; }
    ToolbarDelegate& delegate() const { return delegate_; }
    bool allowsUserCustomization() const { return true; }
    bool autosavesConfiguration() const { return true; }

    // The saved arrangement (items no longer allowed are left out), else the default items.
    QStringList itemIdentifiers() const;
    void setItemIdentifiers(const QStringList& identifiers);
    void resetToDefaults();
    QString defaultsKey() const { return QStringLiteral("NSToolbar Configuration ") + identifier_; }

private:
    QString identifier_;
    ToolbarDelegate& delegate_;
};

}  // namespace qv::app
