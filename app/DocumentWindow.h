#pragma once

#include "ArrayTableModel.h"
#include "ObservableStockList.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QToolButton>

class QAction;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;

namespace qv::app {

class DocumentController;
class QVDocument;
class StockListsTableView;
class StrategiesTableView;
class ToolbarConfiguration;
class ToolbarView;
class UndoMenuItems;

// The main window of a document: its strategies and stock lists, the simulation period, the
// investment and the trading specifications, the progress of a run, the toolbar and the menus.
// It only shows the document and forwards the user's commands to it (and the File menu's to the
// document controller); menu items are enabled as the document validates their titles.
class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    // The controller may be nullptr (a window without the File menu's document commands).
    DocumentWindow(QVDocument& document, DocumentController* controller, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    QVDocument& document() const { return document_; }
    StrategiesTableView* strategiesTableView() const { return strategiesTable_; }
    StockListsTableView* stockListsTableView() const { return stockListsTable_; }
    ArrayTableModel<sim::TradeStrategyDescriptor>* strategiesModel() const { return strategiesModel_; }
    ArrayTableModel<ObservableStockList>* stockListsModel() const { return stockListsModel_; }
    QLineEdit* stockListNameTextField() const { return stockListName_; }
    QPlainTextEdit* stocksTextField() const { return stocksText_; }
    QToolButton* runStopSimulationButton() const { return runButton_; }
    QProgressBar* simulationProgressIndicator() const { return progressBar_; }
    QLabel* progressIndicatorTextField() const { return progressText_; }
    ToolbarView* toolbar() const { return toolbar_; }
    QSplitter* splitView() const { return splitter_; }
    // The menu item with the title, if the window has one.
    QAction* menuItem(const QString& title) const { return menuItems_.value(title); }
    QAction* undoMenuItem() const;
    QAction* redoMenuItem() const;
    // Enables every menu item and toolbar item as the document validates it now.
    void validateMenuItems();
    // Closing the document closes the window without asking again.
    void closeFromDocument();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QAction* addMenuItem(QMenu* menu, const QString& title, std::function<void()> action,
                         const QKeySequence& shortcut = {});
    QWidget* buildStrategiesPane();
    QWidget* buildStockListsPane();
    QWidget* buildSimulationPane();
    void showDocumentValues();
    void showSelectedStockList();
    void takeStockListText();
    void takeTradingSpecs();
    void showProgress();
    void showRunState();
    void updateTitle();
    void rebuildRecentMenu();

    QVDocument& document_;
    QPointer<DocumentController> controller_;
    bool closingFromDocument_ = false;
    bool showingValues_ = false;

    StrategiesTableView* strategiesTable_ = nullptr;
    StockListsTableView* stockListsTable_ = nullptr;
    ArrayTableModel<sim::TradeStrategyDescriptor>* strategiesModel_ = nullptr;
    ArrayTableModel<ObservableStockList>* stockListsModel_ = nullptr;
    QLineEdit* stockListName_ = nullptr;
    QPlainTextEdit* stocksText_ = nullptr;
    QDateEdit* startDate_ = nullptr;
    QDateEdit* finishingDate_ = nullptr;
    QDoubleSpinBox* investment_ = nullptr;
    QDoubleSpinBox* commission_ = nullptr;
    QDoubleSpinBox* maximum_ = nullptr;
    QCheckBox* isMaximum_ = nullptr;
    QDoubleSpinBox* minimum_ = nullptr;
    QCheckBox* isMinimum_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressText_ = nullptr;
    QPointer<QToolButton> runButton_;
    std::unique_ptr<ToolbarConfiguration> toolbarConfiguration_;
    ToolbarView* toolbar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    UndoMenuItems* undoItems_ = nullptr;
    QHash<QString, QAction*> menuItems_;
    ObservableStockListPtr shownStockList_;
};

}  // namespace qv::app
