/*
 * Builds a toolbar from the configuration's list of identifiers and lets the user rearrange it in
 * a modal dialog. A new arrangement goes through setItemIdentifiers(), which stores it and then
 * calls rebuild(); that reads the list back, creates the actions anew and ends with
 * validateItems(). The map from identifier to action, filled during the rebuild, is what later
 * validation works on.
 */
#include "ToolbarView.h"

#include "ApplicationImages.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace qv::app {

namespace {
// Standard items are named here without asking the delegate. For others an empty palette label
// falls back to the identifier, so an item the delegate does not know still has a readable row.
QString paletteLabel(ToolbarDelegate& delegate, const QString& id)
{
    if (id == ToolbarItem::SeparatorItemIdentifier) return QStringLiteral("Separator");
    if (id == ToolbarItem::SpaceItemIdentifier) return QStringLiteral("Space");
    if (id == ToolbarItem::FlexibleSpaceItemIdentifier) return QStringLiteral("Flexible Space");
    if (id == ToolbarItem::CustomizeToolbarItemIdentifier) return QStringLiteral("Customize");
    const ToolbarItem item = delegate.toolbarItemForItemIdentifier(id, false);
    return item.paletteLabel.isEmpty() ? id : item.paletteLabel;
}
}  // namespace

ToolbarView::ToolbarView(ToolbarConfiguration& configuration, ViewProvider views, QWidget* parent)
    : QToolBar(parent), configuration_(configuration), views_(std::move(views))
{
    setObjectName(configuration.identifier());
    setWindowTitle(QStringLiteral("Toolbar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setMovable(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack, which works because exec() blocks until it closes.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Customize Toolbar..."), this, &ToolbarView::runCustomizationPalette);
        menu.exec(mapToGlobal(at));
    });
    rebuild();
}

void ToolbarView::setItemIdentifiers(const QStringList& identifiers)
{
    configuration_.setItemIdentifiers(identifiers);
    // The rebuild reads the arrangement from the configuration, so the new one has to be stored
    // first.
    rebuild();
}

void ToolbarView::rebuild()
{
    // actions() returns its own list, so removing actions from the toolbar does not disturb the
    // loop.
    for (QAction* a : actions()) {
        removeAction(a);
        // Removing an action does not destroy it. Deleting the toolbar's own actions also destroys
        // the widgets placed with addWidget(), so the view provider has to supply a live widget at
        // each rebuild.
        if (a->parent() == this) delete a;
    }
    // The map still holds pointers to the deleted actions and must be emptied before anything
    // looks one up.
    actions_.clear();
    shown_ = configuration_.itemIdentifiers();
    ToolbarDelegate& delegate = configuration_.delegate();
    for (const QString& id : shown_) {
        if (id == ToolbarItem::SeparatorItemIdentifier) {
            addSeparator();
        } else if (id == ToolbarItem::SpaceItemIdentifier || id == ToolbarItem::FlexibleSpaceItemIdentifier) {
            // A plain space is 16 pixels wide, while a flexible one expands and pushes the items
            // after it towards the far end. Spaces and separators are not entered in actions_, so
            // actionForItem() returns null for them.
            auto* space = new QWidget(this);
            if (id == ToolbarItem::SpaceItemIdentifier) space->setFixedWidth(16);
            else space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            addWidget(space);
        } else if (id == ToolbarItem::CustomizeToolbarItemIdentifier) {
            QAction* a = addAction(QStringLiteral("Customize"));
            connect(a, &QAction::triggered, this, &ToolbarView::runCustomizationPalette);
            actions_.insert(id, a);
        } else {
            const ToolbarItem item = delegate.toolbarItemForItemIdentifier(id, true);
            QAction* a = nullptr;
            // A view item becomes a normal button when there is no provider or the provider
            // returns null.
            if (item.isView && views_) {
                if (QWidget* view = views_(item)) {
                    view->setMinimumSize(item.minimumWidth, item.minimumHeight);
                    a = addWidget(view);
                }
            }
            if (!a) {
                a = addAction(ApplicationImages::named(item.image), item.label);
                a->setToolTip(item.label);
                // An empty function must not be connected, since calling it on a click would
                // throw.
                if (item.action) connect(a, &QAction::triggered, this, item.action);
                else a->setEnabled(false);  // an empty item does nothing
            }
            a->setObjectName(id);
            actions_.insert(id, a);
        }
    }
    // Runs last because it needs the filled map. It replaces the enabled states set above, except
    // that of the Customize item.
    validateItems();
}

void ToolbarView::validateItems()
{
    ToolbarDelegate& delegate = configuration_.delegate();
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        // Customize is the one standard identifier stored in the map; it is skipped so that it
        // stays usable whatever the delegate answers.
        if (ToolbarItem::isStandardIdentifier(it.key())) continue;
        // The item is described afresh each time, with false because it is not being inserted. An
        // item that comes back empty is disabled before the delegate's validation is even asked.
        const ToolbarItem item = delegate.toolbarItemForItemIdentifier(it.key(), false);
        it.value()->setEnabled(!item.isEmpty() && delegate.validateToolbarItem(it.key()));
    }
}

// Edits a working list inside the dialog; neither the configuration nor the toolbar changes until
// OK is pressed. The button handlers capture local variables by reference, which holds because
// exec() keeps this function running while they can be called.
void ToolbarView::runCustomizationPalette()
{
    ToolbarDelegate& delegate = configuration_.delegate();
    QDialog dialog(window());
    dialog.setWindowTitle(QStringLiteral("Customize Toolbar"));
    auto* allowed = new QListWidget(&dialog);
    auto* current = new QListWidget(&dialog);
    auto fill = [&](QListWidget* list, const QStringList& ids) {
        list->clear();
        for (const QString& id : ids) {
            auto* row = new QListWidgetItem(paletteLabel(delegate, id), list);
            // The row's text is only a label; the identifier travels in the user role, from which
            // ids() and the Add button read it.
            row->setData(Qt::UserRole, id);
            const ToolbarItem item = delegate.toolbarItemForItemIdentifier(id, false);
            if (!item.image.isEmpty()) row->setIcon(ApplicationImages::named(item.image));
        }
    };
    fill(allowed, delegate.toolbarAllowedItemIdentifiers());
    fill(current, shown_);
    auto ids = [current] {
        QStringList list;
        for (int i = 0; i < current->count(); ++i) list.append(current->item(i)->data(Qt::UserRole).toString());
        return list;
    };
    auto* add = new QPushButton(QStringLiteral("Add"), &dialog);
    auto* remove = new QPushButton(QStringLiteral("Remove"), &dialog);
    auto* up = new QPushButton(QStringLiteral("Move Up"), &dialog);
    auto* down = new QPushButton(QStringLiteral("Move Down"), &dialog);
    auto* defaults = new QPushButton(QStringLiteral("Default Set"), &dialog);
    connect(add, &QPushButton::clicked, &dialog, [&] {
        if (QListWidgetItem* item = allowed->currentItem()) {
            // The new item goes after the selected row, or at the end when none is selected: with
            // row 1 selected it is inserted at index 2. An item already listed is not added again
            // unless it is a separator or a space.
            QStringList list = ids();
            const QString id = item->data(Qt::UserRole).toString();
            // Items other than separators and spaces appear once.
            if (!list.contains(id) || id == ToolbarItem::SeparatorItemIdentifier || id == ToolbarItem::SpaceItemIdentifier ||
                id == ToolbarItem::FlexibleSpaceItemIdentifier)
                list.insert(current->currentRow() < 0 ? list.size() : current->currentRow() + 1, id);
            fill(current, list);
        }
    });
    // takeItem() hands ownership to the caller, hence the delete. With no row selected it returns
    // null and the delete does nothing.
    connect(remove, &QPushButton::clicked, &dialog, [&] { delete current->takeItem(current->currentRow()); });
    auto move = [&](int by) {
        const int row = current->currentRow();
        if (row < 0 || row + by < 0 || row + by >= current->count()) return;
        QListWidgetItem* item = current->takeItem(row);
        // The index needs no correction for the removed row in either direction. Moving B down in
        // A B C leaves A C, and inserting at 1 + 1 = 2 gives A C B.
        current->insertItem(row + by, item);
        // Selecting the moved row again lets repeated clicks carry the same item further.
        current->setCurrentRow(row + by);
    };
    connect(up, &QPushButton::clicked, &dialog, [&] { move(-1); });
    connect(down, &QPushButton::clicked, &dialog, [&] { move(1); });
    // This only refills the working list. Pressing OK then saves the default items as an explicit
    // arrangement, unlike resetToDefaults(), which removes the saved one.
    connect(defaults, &QPushButton::clicked, &dialog, [&] { fill(current, delegate.toolbarDefaultItemIdentifiers()); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove, up, down, defaults}) buttons->addWidget(b);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(allowed);
    lists->addLayout(buttons);
    lists->addWidget(current);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(lists);
    layout->addWidget(box);
    // ids() reads the list widget, so it has to run while the dialog still exists. Cancel skips it
    // and keeps the old arrangement.
    if (dialog.exec() == QDialog::Accepted) setItemIdentifiers(ids());
}

}  // namespace qv::app
