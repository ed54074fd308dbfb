/*
 * Indexes expression kinds by category and by name, and drives a two-column browser window that
 * shows a page for the chosen kind. The constructor builds the lookups, fills the window and then
 * connects its signals. From there a selection arrives in browserCellSelected: a category refills
 * the second column, while a name goes to loadInfoForExpressionName, which builds, stores and
 * shows the page. Window and controller exchange row numbers, so both must use the same sorted
 * order. Clicked links come back through linkActivated, which scrolls, opens or refuses them.
 */
#include "ExpressionLibraryController.h"

#include "ExpressionInfoPage.h"
#include "ExpressionLibraryWindow.h"
#include "PrivateTemporaryFolder.h"
#include "UrlOpener.h"

#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKind.h"
#include "foundation/ExceptionLog.h"
#include "foundation/Log.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace qv::app {

namespace {

// Names that differ only in case fall back to a case-sensitive comparison, so "Alpha" comes before
// "alpha" whatever the input order. Rows are looked up in a freshly sorted list, and an undecided
// tie could map a row to another name than the one displayed.
bool caseInsensitivelyBefore(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

// Written in place of any earlier page. A failure is logged: the page is shown from memory
// all the same, so the view never shows an earlier expression's page for a new choice.
void writePage(const QString& path, const QString& html)
{
    if (path.isEmpty()) return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        Log::write(QStringLiteral("Quorvane could not write the expression page %1: %2").arg(path, file.errorString()));
}

}  // namespace

ExpressionLibraryController& ExpressionLibraryController::sharedInstance()
{
    // This object is never deleted, so its window is not torn down during static destruction, when
    // the QApplication may already be gone.
    static ExpressionLibraryController* shared =
        new ExpressionLibraryController(expr::ExpressionFactory::sharedExpressionFactory().availableExpressionClasses());
    return *shared;
}

ExpressionLibraryController::ExpressionLibraryController(const KindList& kinds, QObject* parent) : QObject(parent)
{
    expressionClassForNameDict_.reserve(100);
    exprClassesForCategoryDict_.reserve(50);
    QSet<QString> categories;
    categories.reserve(20);
    for (const expr::ExpressionKind* kind : kinds) {
        const expr::DescriptionRecord record = kind->userDescriptionDictionary();
        // A kind without categories enters neither lookup, so it cannot be opened by name either.
        if (record.categories.isEmpty()) {
            Log::write(QStringLiteral("Categories nil for class %1.").arg(kind->className()));
            continue;
        }
        expressionClassForNameDict_.insert(record.name, kind);
        for (const QString& category : record.categories) {
            categories.insert(category);
            exprClassesForCategoryDict_[category].append(kind);
        }
    }
    expressionCategories_ = QStringList(categories.begin(), categories.end());
    // A QSet has no defined order, and selectedCategoryRow_ is an index into this list, which
    // stays unchanged from here on.
    std::sort(expressionCategories_.begin(), expressionCategories_.end(), caseInsensitivelyBefore);

    window_ = std::make_unique<ExpressionLibraryWindow>();
    window_->reloadColumn(0, browserTitleOfColumn(0), expressionCategories_, false);
    reloadExpressionColumn();
    connect(window_.get(), &ExpressionLibraryWindow::cellSelected, this,
            &ExpressionLibraryController::browserCellSelected);
    connect(window_.get(), &ExpressionLibraryWindow::linkActivated, this, &ExpressionLibraryController::linkActivated);
}

// Defined here because the unique_ptr needs the complete ExpressionLibraryWindow to delete it; the
// header only declares that class.
ExpressionLibraryController::~ExpressionLibraryController() = default;

void ExpressionLibraryController::showWindow()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QString ExpressionLibraryController::browserTitleOfColumn(int column)
{
    return column == 0 ? QStringLiteral("Expression Category") : QStringLiteral("Expression");
}

int ExpressionLibraryController::browserNumberOfRowsInColumn(int column) const
{
    if (column == 0) return int(expressionCategories_.size());
    if (selectedCategoryRow_ < 0) return 0;
    return int(exprClassesForCategoryDict_.value(expressionCategories_[selectedCategoryRow_]).size());
}

QStringList ExpressionLibraryController::namesOfSelectedCategory() const
{
    if (selectedCategoryRow_ < 0) return {};
    QStringList names;
    for (const expr::ExpressionKind* kind :
         exprClassesForCategoryDict_.value(expressionCategories_[selectedCategoryRow_]))
        names.append(kind->userDescriptionDictionary().name);
    std::sort(names.begin(), names.end(), caseInsensitivelyBefore);
    return names;
}

ExpressionLibraryController::BrowserCell ExpressionLibraryController::browserCellAtRow(int row, int column) const
{
    if (column == 0) {
        if (row < 0 || row >= expressionCategories_.size()) return {};
        return {expressionCategories_[row], false};
    }
    // Gathered and sorted again at every call: a category holds tens of kinds at most.
    const QStringList names = namesOfSelectedCategory();
    if (row < 0 || row >= names.size()) return {};
    return {names[row], true};
}

void ExpressionLibraryController::reloadExpressionColumn()
{
    window_->reloadColumn(1, browserTitleOfColumn(1), namesOfSelectedCategory(), true);
}

void ExpressionLibraryController::browserCellSelected(int column, int row)
{
    if (column == 0) {
        const int chosen = row >= 0 && row < expressionCategories_.size() ? row : -1;
        // Choosing the same category again must not refill the second column, which would drop its
        // selection.
        if (chosen == selectedCategoryRow_) return;
        selectedCategoryRow_ = chosen;
        // After a click the window already has this row; after a call from code it may not.
        // Blocking the window's signals keeps selectRow from coming back here through
        // cellSelected.
        if (window_->selectedRow(0) != chosen) {
            const QSignalBlocker quiet(window_.get());
            window_->selectRow(0, chosen);
        }
        reloadExpressionColumn();
        return;
    }
    const BrowserCell cell = browserCellAtRow(row, 1);
    // Row -1, sent when the selection is cleared, and rows past the end give an empty title; the
    // page on view then stays.
    if (cell.title.isEmpty()) return;
    if (window_->selectedRow(1) != row) {
        const QSignalBlocker quiet(window_.get());
        window_->selectRow(1, row);
    }
    loadInfoForExpressionName(cell.title);
}

QString ExpressionLibraryController::pageFilePath()
{
    const std::optional<QString> folder = privateTemporaryFolder();
    return folder ? QDir(*folder).filePath(PageFileName) : QString();
}

bool ExpressionLibraryController::loadInfoForExpressionName(const QString& name)
{
    const expr::ExpressionKind* kind = expressionClassForNameDict_.value(name);
    if (!kind) return false;
    QString html;
    // The page is complete before the file, currentPageHtml_ or the view is touched, so a raise
    // leaves all three as they were.
    try {
        html = ExpressionInfoPage(kind).htmlString();
    } catch (...) {
        logCurrentException();
        return false;
    }
    const QString path = pageFilePath();
    writePage(path, html);
    currentPageHtml_ = html;
    window_->showPage(html, path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    return true;
}

bool ExpressionLibraryController::linkOpensInBrowser(const QUrl& url)
{
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    // A mail address sits in the URL's path and has no host, so it is tested apart from web links,
    // which need one.
    if (scheme == u"mailto") return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void ExpressionLibraryController::decidePolicyForNewWindowAction(const QUrl& url)
{
    if (linkOpensInBrowser(url)) UrlOpener::shared().openUrl(url);
    else Log::write(QStringLiteral("Quorvane does not open the link %1 of an expression page.").arg(url.toString()));
}

void ExpressionLibraryController::linkActivated(const QUrl& url)
{
    const QUrl page = QUrl::fromLocalFile(pageFilePath());
    // Both a bare "#notes" and the page's own file address followed by "#notes" count as places in
    // the page. The file address without a fragment does not, and is then refused for its scheme.
    const bool inPage = url.hasFragment() &&
                        (url.adjusted(QUrl::RemoveFragment).isEmpty() ||
                         url.adjusted(QUrl::RemoveFragment) == page);
    if (inPage) window_->scrollToAnchor(url.fragment());
    else decidePolicyForNewWindowAction(url);
}

}  // namespace qv::app
