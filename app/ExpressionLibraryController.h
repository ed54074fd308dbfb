#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace qv::expr {
class ExpressionKind;
}

namespace qv::app {

class ExpressionLibraryWindow;

// The expression library: every expression kind the language knows, by category, with the
// description page of the chosen one. The lookups are made once, when the controller is made, so
// kinds registered later do not appear. The window is a two-column browser (categories, then the
// names of the chosen category's kinds) above the page; it only shows and forwards.
class ExpressionLibraryController : public QObject {
    Q_OBJECT
public:
    using KindList = QList<const expr::ExpressionKind*>;

    // The application's library, over the shared expression factory's kinds, made on first use.
    static ExpressionLibraryController& sharedInstance();

    // A library of the kinds given, in that order (a later kind of the same name replaces an
    // earlier one in the name lookup).
    explicit ExpressionLibraryController(const KindList& kinds, QObject* parent = nullptr);
    ~ExpressionLibraryController() override;

    ExpressionLibraryWindow* window() const { return window_.get(); }
    // Shows the window and brings it to the front.
    void showWindow();

    // The lookups: sorted category names, display name to kind, category to its kinds.
    const QStringList& expressionCategories() const { return expressionCategories_; }
    const QHash<QString, const expr::ExpressionKind*>& expressionClassForNameDict() const
    {
        return expressionClassForNameDict_;
    }
    const QHash<QString, KindList>& exprClassesForCategoryDict() const { return exprClassesForCategoryDict_; }

    // ---- the browser ----
    static QString browserTitleOfColumn(int column);
    int browserNumberOfRowsInColumn(int column) const;
    struct BrowserCell {
        QString title;
        bool isLeaf = false;
    };
    // Column 0: the category at the row; column 1: the row-th name, in case-insensitive order,
    // of the selected category's kinds.
    BrowserCell browserCellAtRow(int row, int column) const;
    // Column 0 chooses a category (-1 none); column 1 shows the page of the chosen expression.
    void browserCellSelected(int column, int row);
    int selectedCategoryRow() const { return selectedCategoryRow_; }

    // Builds the page of the kind of that display name, writes it to pageFilePath() and shows
    // it. A page that cannot be built is not shown (logged); the page on view stays. Answers
    // whether the page is shown.
    bool loadInfoForExpressionName(const QString& name);
    // The page on view (empty before the first).
    const QString& currentPageHtml() const { return currentPageHtml_; }
    // "QuorvaneExprInfoPage.html" in the private temporary folder; empty when there is none.
    static QString pageFilePath();
    static inline const QString PageFileName = QStringLiteral("QuorvaneExprInfoPage.html");

    // ---- links in a page ----
    // Whether a link leaves for the user's browser (or mail program): only web and mail
    // addresses do, so no page can start a program or open a local file.
    static bool linkOpensInBrowser(const QUrl& url);
    // A link that asks for a new window: opened outside when it may be, otherwise ignored. The
    // page stays in both cases.
    void decidePolicyForNewWindowAction(const QUrl& url);
    // Any link of the page: a link to a place in the page scrolls there; every other link is
    // decided as one asking for a new window.
    void linkActivated(const QUrl& url);

private:
    QStringList namesOfSelectedCategory() const;
    void reloadExpressionColumn();

    QStringList expressionCategories_;
    QHash<QString, const expr::ExpressionKind*> expressionClassForNameDict_;
    QHash<QString, KindList> exprClassesForCategoryDict_;
    int selectedCategoryRow_ = -1;
    QString currentPageHtml_;
    std::unique_ptr<ExpressionLibraryWindow> window_;
};

}  // namespace qv::app
