#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

class QSplitter;
class QTextBrowser;
class QTreeWidget;

namespace qv::app {

// The expression library's window: a browser of two titled columns above the page view, split
// by a movable divider. It shows what its controller hands it and forwards the user's choices.
class ExpressionLibraryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExpressionLibraryWindow(QWidget* parent = nullptr);

    // Fills a column (0 or 1) with its title and cells; cells that are no leaves lead further.
    void reloadColumn(int column, const QString& title, const QStringList& cells, bool leaves);
    void selectRow(int column, int row);
    int selectedRow(int column) const;
    // Shows the page; links resolve against the address of the file it was written to.
    void showPage(const QString& html, const QUrl& address);
    void scrollToAnchor(const QString& name);

    QTreeWidget* column(int column) const;
    QTextBrowser* expressionWebView() const { return expressionWebView_; }
    QSplitter* splitView() const { return splitView_; }

Q_SIGNALS:
    void cellSelected(int column, int row);
    void linkActivated(const QUrl& url);

private:
    QTreeWidget* columns_[2] = {nullptr, nullptr};
    QTextBrowser* expressionWebView_ = nullptr;
    QSplitter* splitView_ = nullptr;
};

}  // namespace qv::app
