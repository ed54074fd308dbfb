/*
 * Lays out the two lists and the page view, and translates between row numbers and list items.
 * User selections and clicked links leave as cellSelected and linkActivated; content comes in
 * through reloadColumn and showPage. Refilling a column is silent, whereas selectRow does lead to
 * cellSelected when the selection changes, so a caller that wants no echo has to block the
 * window's signals.
 */
#include "ExpressionLibraryWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv::app {

ExpressionLibraryWindow::ExpressionLibraryWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Expression Library"));
    setObjectName(QStringLiteral("ExpressionLibraryWindow"));

    // The widgets are made without a parent; adding them to the layouts and the splitter hands
    // them to this window, which deletes them with itself.
    auto* browser = new QWidget;
    auto* browserLayout = new QHBoxLayout(browser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserLayout->setSpacing(1);
    for (int c = 0; c < 2; ++c) {
        auto* list = new QTreeWidget;
        list->setColumnCount(1);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->header()->setSectionsClickable(false);
        list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The column number is captured by value, since the loop variable is gone when the signal
        // fires. A cleared selection is reported as row -1.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, c] {
            Q_EMIT cellSelected(c, selectedRow(c));
        });
        browserLayout->addWidget(list);
        columns_[c] = list;
    }

    expressionWebView_ = new QTextBrowser;
    expressionWebView_->setObjectName(QStringLiteral("expressionWebView"));
    // The page never navigates: its controller decides what every link does.
    expressionWebView_->setOpenLinks(false);
    expressionWebView_->setOpenExternalLinks(false);
    connect(expressionWebView_, &QTextBrowser::anchorClicked, this, &ExpressionLibraryWindow::linkActivated);

    splitView_ = new QSplitter(Qt::Vertical);
    splitView_->addWidget(browser);
    splitView_->addWidget(expressionWebView_);
    splitView_->setStretchFactor(0, 2);
    splitView_->setStretchFactor(1, 3);
    splitView_->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitView_);
    resize(760, 640);
}

// Any number other than 0 means the second list, so no argument can index outside the array.
QTreeWidget* ExpressionLibraryWindow::column(int column) const
{
    return column == 0 ? columns_[0] : columns_[1];
}

void ExpressionLibraryWindow::reloadColumn(int c, const QString& title, const QStringList& cells, bool leaves)
{
    QTreeWidget* list = column(c);
    // Clearing a list that has a selected row would otherwise report row -1 to the controller in
    // the middle of the refill.
    const QSignalBlocker quiet(list);
    list->clear();
    list->setColumnCount(leaves ? 1 : 2);
    list->setHeaderLabels(leaves ? QStringList{title} : QStringList{title, QString()});
    QHeaderView* header = list->header();
    // With the arrow column present, the last section must keep its fixed 20 pixels, so the first
    // one takes the spare width instead.
    header->setStretchLastSection(leaves);
    if (!leaves) {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        header->resizeSection(1, 20);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(cells.size());
    for (const QString& cell : cells) {
        auto* item = new QTreeWidgetItem(QStringList{cell});
        // A cell that leads further points to the next column, as a browser's cells do.
        if (!leaves) {
            item->setText(1, QStringLiteral("\u25B8"));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
}

void ExpressionLibraryWindow::selectRow(int c, int row)
{
    QTreeWidget* list = column(c);
    // topLevelItem gives null past the end, so such a row clears the selection just as a negative
    // one does.
    QTreeWidgetItem* item = row >= 0 ? list->topLevelItem(row) : nullptr;
    if (item) list->setCurrentItem(item);
    else list->clearSelection();
}

int ExpressionLibraryWindow::selectedRow(int c) const
{
    const QTreeWidget* list = column(c);
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Single selection mode allows at most one item, so the first is the whole selection.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void ExpressionLibraryWindow::showPage(const QString& html, const QUrl& address)
{
    expressionWebView_->setHtml(html);
    expressionWebView_->document()->setBaseUrl(address);
}

void ExpressionLibraryWindow::scrollToAnchor(const QString& name)
{
    expressionWebView_->scrollToAnchor(name);
}

}  // namespace qv::app
