/*
 * Builds the main window of one document and keeps its widgets and the document in step, in both
 * directions. The constructor assembles panes, status bar, toolbar and menus, then connects the
 * document's signals, then fills the fields once. After that, user edits call the document's
 * change methods, and its signals bring the new state back through the show methods. Two pieces of
 * state keep these paths apart: showingValues_ marks a refresh in progress, and shownStockList_ is
 * the list to which the two text fields belong. Closing runs through the controller, if there is
 * one, before the window goes away.
 */
#include "DocumentWindow.h"

#include "ApplicationImages.h"
#include "DocumentController.h"
#include "PreferencesWindow.h"
#include "QVDocument.h"
#include "StartupController.h"
#include "StockListsTableView.h"
#include "StrategiesTableView.h"
#include "ChartsWindow.h"
#include "StrategyWindow.h"
#include "StrategyWindowController.h"
#include "ToolbarView.h"
#include "UndoGrouping.h"
#include "UndoMenuItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::app {

namespace {
// File-menu commands belong to the document controller; all others to the document.
const QStringList& documentControllerTitles()
{
    // Built on the first call and shared by all windows. validateMenuItems compares these texts
    // exactly with the keys of menuItems_, so a title changed here must also change in buildMenus;
    // otherwise the command is validated by the document instead of the controller.
    static const QStringList titles{QStringLiteral("New"),  QStringLiteral("Open..."),  QStringLiteral("Close"),
                                    QStringLiteral("Save"), QStringLiteral("Save As..."), QStringLiteral("Revert to Saved"),
                                    QStringLiteral("Quit")};
    return titles;
}

// The delegate's commands need the delegate, which a window outside the program does not have.
const QStringList& delegateTitles()
{
    // These must match the titles given to delegateItem in buildMenus, character for character,
    // because the title is the only link between a menu item and the way it is validated.
    static const QStringList titles{QStringLiteral("Quorvane Web Site"), QStringLiteral("Users' Mailing List"),
                                    QStringLiteral("Mail to Support"), QStringLiteral("Report a Bug"),
                                    QStringLiteral("Check for Updates")};
    return titles;
}

// Makes a field for an amount of money: not negative, up to 1e12, with two decimals. The parent
// owns it.
QDoubleSpinBox* moneyBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, 1e12);
    box->setDecimals(2);
    box->setGroupSeparatorShown(true);
    // Without keyboard tracking, valueChanged waits until the entry is finished. Typing 1500
    // therefore changes the document once, not at 1, 15, 150 and 1500.
    box->setKeyboardTracking(false);
    return box;
}
}  // namespace

// The document is held by reference and must outlive the window, whose destructor still calls it.
// The order of the steps matters: widgets first, then menus, then connections, then the first
// showing of values, since the slots use the widgets without checking most of them for null.
DocumentWindow::DocumentWindow(QVDocument& document, DocumentController* controller, QWidget* parent)
    : QMainWindow(parent), document_(document), controller_(controller)
{
    setObjectName(QStringLiteral("MainDocument"));
    document_.setMainWindow(this);
    // The factories let the document's controllers get their windows without naming the window
    // classes. Each call makes a new widget without a parent.
    document_.strategyWindowController().setWindowFactory(
        [](StrategyWindowController& editor) -> QWidget* { return new StrategyWindow(editor); });
    document_.setChartsWindowFactory(
        [](ChartsWindowController& charts) -> QWidget* { return new ChartsWindow(charts); });

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setChildrenCollapsible(false);
    QWidget* strategies = buildStrategiesPane();
    // The first divider stays 50 points from the top.
    strategies->setMinimumHeight(int(QVDocument::splitViewConstrainMinCoordinate(0.0, 0)));
    splitter_->addWidget(strategies);
    splitter_->addWidget(buildStockListsPane());
    splitter_->addWidget(buildSimulationPane());
    // Additional height goes to the strategies and the stock lists, weighted 3 to 2. The
    // simulation pane has factor 0, so it does not grow while the others can.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 2);
    splitter_->setStretchFactor(2, 0);
    setCentralWidget(splitter_);

    progressBar_ = new QProgressBar(this);
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumWidth(240);
    progressText_ = new QLabel(this);
    statusBar()->addWidget(progressBar_);
    statusBar()->addWidget(progressText_, 1);
    statusBar()->setSizeGripEnabled(true);

    toolbarConfiguration_ = std::make_unique<ToolbarConfiguration>(QVDocument::ToolbarIdentifier, document_);
    toolbar_ = new ToolbarView(*toolbarConfiguration_, [this](const ToolbarItem& item) -> QWidget* {
        auto* button = new QToolButton;
        button->setCheckable(true);
        button->setText(item.label);
        button->setToolTip(item.label);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setAutoRaise(true);
        // The button shows the run state, not its own: a refused start leaves it off.
        connect(button, &QToolButton::clicked, this, [this] {
            document_.toggleSimulation();
            // The click has already flipped the checkable button. If the document refuses to
            // start, its state has not changed and no signal may follow, so the button is set back
            // here.
            showRunState();
        });
        // Kept in a QPointer, which becomes null when the toolbar's button is deleted;
        // showRunState checks for that.
        runButton_ = button;
        showRunState();
        return button;
    }, this);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    setUnifiedTitleAndToolBarOnMac(true);

    buildMenus();

    // The connections come after buildMenus because validateMenuItems uses undoItems_ without a
    // null check, and a signal arriving earlier would reach it.
    connect(&document_, &QVDocument::editedChanged, this, &DocumentWindow::updateTitle);
    connect(&document_, &QVDocument::displayNameChanged, this, &DocumentWindow::updateTitle);
    connect(&document_, &QVDocument::validationStateChanged, this, &DocumentWindow::validateMenuItems);
    connect(&document_, &QVDocument::runStateChanged, this, &DocumentWindow::showRunState);
    connect(&document_, &QVDocument::progressChanged, this, &DocumentWindow::showProgress);
    connect(&document_, &QVDocument::documentValuesChanged, this, &DocumentWindow::showDocumentValues);
    connect(&document_, &QVDocument::windowsShouldClose, this, &DocumentWindow::closeFromDocument);
    connect(&document_, &QVDocument::stockListNameEditingRequested, this, [this] {
        stockListName_->setFocus();
        stockListName_->selectAll();
    });
    connect(&document_.stockListsController(), &ArrayControllerBase::selectionChanged, this,
            &DocumentWindow::showSelectedStockList);
    connect(&document_.undoManager(), &UndoManager::changed, this, &DocumentWindow::validateMenuItems);

    strategiesTable_->setFocus();
    // The signals report only later changes, so the present state is shown once by hand.
    // shownStockList_ is still null here, so showSelectedStockList has no earlier text to store.
    showDocumentValues();
    showSelectedStockList();
    showProgress();
    updateTitle();
    resize(720, 640);
    // Called once the widgets, menus and connections exist, so that whatever the document signals
    // from here reaches a complete window. The menus are validated afterwards to take in what this
    // call changed.
    document_.windowControllerDidLoadNib();
    validateMenuItems();
}

// The child widgets are deleted by the base class destructor, after members such as
// shownStockList_ are gone. A lambda connected to a child could still run at that point and use
// them, so the connections and event filters are cut first, at all depths of the widget tree.
DocumentWindow::~DocumentWindow()
{
    // The fields lose their focus while they go; nothing of theirs may reach this window then.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
    // The document is still needed here. Its pointer is cleared only if it names this window, so
    // that another window set in the meantime stays registered.
    if (document_.mainWindow() == this) document_.setMainWindow(nullptr);
}

// ---- panes ----

QWidget* DocumentWindow::buildStrategiesPane()
{
    auto* box = new QGroupBox(QStringLiteral("Strategies"), this);
    strategiesTable_ = new StrategiesTableView(box);
    strategiesTable_->setObjectName(QStringLiteral("strategiesTableView"));
    // Given to the model so that its changes to the array go through asOneUndoStep with this
    // document's undo manager, as the text fields' changes do.
    auto asOneStep = [this](const std::function<void()>& f) { asOneUndoStep(document_.undoManager(), f); };
    strategiesModel_ = new ArrayTableModel<sim::TradeStrategyDescriptor>(
        document_.strategiesController(),
        {{QStringLiteral("Name"), QStringLiteral("name")},
         {QStringLiteral("Description"), QStringLiteral("descriptionForUser"), false}},
        &document_.strategiesDragAndDrop(), asOneStep, this);
    strategiesTable_->setModel(strategiesModel_);
    strategiesTable_->setArrayController(&document_.strategiesController());
    strategiesTable_->setDraggingEnabled(true);
    strategiesTable_->horizontalHeader()->resizeSection(0, 220);
    // The table gets the same document calls as the Remove and Edit items of the Strategy menu, so
    // both ways have the same effect.
    strategiesTable_->removeStrategies = [this] { document_.removeStrategies(); };
    strategiesTable_->editStrategy = [this] { document_.editStrategy(); };
    // A double click on the name edits it in place; on the rest of the row it opens the editor.
    connect(strategiesTable_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The decision rests on the model's flags for the cell, not on a column number, so a
        // column made editable in the model stops opening the inspector without a change here.
        if (!(index.flags() & Qt::ItemIsEditable)) document_.showStrategyInspector();
    });
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(strategiesTable_);
    return box;
}

QWidget* DocumentWindow::buildStockListsPane()
{
    auto* box = new QGroupBox(QStringLiteral("Stock Lists"), this);
    stockListsTable_ = new StockListsTableView(box);
    stockListsTable_->setObjectName(QStringLiteral("stockListsTableView"));
    auto asOneStep = [this](const std::function<void()>& f) { asOneUndoStep(document_.undoManager(), f); };
    stockListsModel_ = new ArrayTableModel<ObservableStockList>(
        document_.stockListsController(), {{QStringLiteral("Stock List"), QStringLiteral("name")}},
        &document_.stockListsDragAndDrop(), asOneStep, this);
    stockListsTable_->setModel(stockListsModel_);
    stockListsTable_->setArrayController(&document_.stockListsController());
    stockListsTable_->setDraggingEnabled(true);
    stockListsTable_->removeStockList = [this] { document_.removeStockList(); };

    stockListName_ = new QLineEdit(box);
    stockListName_->setObjectName(QStringLiteral("stockListNameTextField"));
    stocksText_ = new QPlainTextEdit(box);
    stocksText_->setObjectName(QStringLiteral("stocksTextField"));
    stocksText_->setPlaceholderText(QStringLiteral("Tickers, separated by blanks, commas or lines"));
    // QPlainTextEdit has no editingFinished signal, so the end of editing is noticed by watching
    // for its FocusOut event in eventFilter.
    stocksText_->installEventFilter(this);
    connect(stockListName_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can come twice for one entry, on Return and again when the focus leaves.
        // Comparing the names first avoids a second, empty undo step. With no single list selected
        // there is nothing to rename.
        if (shownStockList_ && stockListName_->text() != shownStockList_->name())
            asOneUndoStep(document_.undoManager(), [this] { shownStockList_->setName(stockListName_->text()); });
    });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name:"), stockListName_);
    fields->addRow(QStringLiteral("Stocks:"), stocksText_);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(stockListsTable_, 2);
    layout->addLayout(fields, 3);
    return box;
}

QWidget* DocumentWindow::buildSimulationPane()
{
    auto* box = new QGroupBox(QStringLiteral("Simulation"), this);
    startDate_ = new QDateEdit(box);
    finishingDate_ = new QDateEdit(box);
    for (QDateEdit* edit : {startDate_, finishingDate_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    startDate_->setObjectName(QStringLiteral("startDateField"));
    finishingDate_->setObjectName(QStringLiteral("finishingDateField"));
    investment_ = moneyBox(box);
    investment_->setObjectName(QStringLiteral("initialInvestmentField"));
    commission_ = moneyBox(box);
    maximum_ = moneyBox(box);
    minimum_ = moneyBox(box);
    isMaximum_ = new QCheckBox(QStringLiteral("Maximum purchase:"), box);
    isMinimum_ = new QCheckBox(QStringLiteral("Minimum purchase:"), box);

    // The date fields give midnight of the chosen day; the document keeps the period in order.
    connect(startDate_, &QDateEdit::dateChanged, this, [this](QDate day) {
        // setDate in showDocumentValues also emits dateChanged; the flag keeps such a change from
        // being written back to the document.
        if (!showingValues_) document_.changeStartDate(midnight(day));
        // The document may have adjusted the period, so both dates are read back. During a refresh
        // this call returns at once.
        showDocumentValues();
    });
    connect(finishingDate_, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (!showingValues_) document_.changeFinishingDate(midnight(day));
        showDocumentValues();
    });
    connect(investment_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // The document takes a float, which holds about seven significant digits: 123456789 is
        // passed on as 123456792.
        if (!showingValues_) document_.changeInitialInvestment(float(v));
    });
    // All five controls lead to one slot, which reads the whole group again, so it does not matter
    // which of them changed.
    for (QDoubleSpinBox* b : {commission_, maximum_, minimum_})
        connect(b, &QDoubleSpinBox::valueChanged, this, &DocumentWindow::takeTradingSpecs);
    for (QCheckBox* c : {isMaximum_, isMinimum_}) connect(c, &QCheckBox::toggled, this, &DocumentWindow::takeTradingSpecs);

    auto* period = new QFormLayout;
    period->addRow(QStringLiteral("Start date:"), startDate_);
    period->addRow(QStringLiteral("Finishing date:"), finishingDate_);
    period->addRow(QStringLiteral("Initial investment:"), investment_);
    auto* specs = new QFormLayout;
    specs->addRow(QStringLiteral("Commission:"), commission_);
    specs->addRow(isMaximum_, maximum_);
    specs->addRow(isMinimum_, minimum_);
    auto* layout = new QHBoxLayout(box);
    layout->addLayout(period);
    layout->addSpacing(24);
    layout->addLayout(specs);
    layout->addStretch();
    return box;
}

// ---- menus ----

QAction* DocumentWindow::addMenuItem(QMenu* menu, const QString& title, std::function<void()> action,
                                     const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(title);
    item->setShortcut(shortcut);
    // The connection has this window as its context, so the action cannot run after the window is
    // gone. The checked argument of triggered is dropped.
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    // The title is the key for validation and for menuItem(), so it must be unique in the window.
    // A second item with the same title would replace the first here, and the first would no
    // longer be enabled or disabled.
    menuItems_.insert(title, item);
    return item;
}

void DocumentWindow::buildMenus()
{
    // May be null. The File commands then do nothing, except Close, which closes the window
    // directly, and Quit, which needs no consent; validateMenuItems leaves only Close enabled in
    // that case.
    DocumentController* dc = controller_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    addMenuItem(file, QStringLiteral("New"), [dc] { if (dc) dc->newDocument(); }, QKeySequence::New);
    addMenuItem(file, QStringLiteral("Open..."), [this, dc] { if (dc) dc->openDocumentWithPanel(this); },
                QKeySequence::Open);
    recentMenu_ = file->addMenu(QStringLiteral("Open Recent"));
    // Filled each time it is about to open, so it shows the files as the controller knows them at
    // that moment.
    connect(recentMenu_, &QMenu::aboutToShow, this, &DocumentWindow::rebuildRecentMenu);
    file->addSeparator();
    // Goes through closeEvent, like the window's own close button, so both lead to the same
    // question about unsaved changes.
    addMenuItem(file, QStringLiteral("Close"), [this] { close(); }, QKeySequence::Close);
    addMenuItem(file, QStringLiteral("Save"), [this, dc] { if (dc) dc->saveDocument(document_); }, QKeySequence::Save);
    addMenuItem(file, QStringLiteral("Save As..."), [this, dc] { if (dc) dc->saveDocumentAs(document_); },
                QKeySequence::SaveAs);
    addMenuItem(file, QStringLiteral("Revert to Saved"), [this, dc] { if (dc) dc->revertDocumentToSaved(document_); });
    file->addSeparator();
    addMenuItem(file, QStringLiteral("Quit"), [dc] {
        // A false result from closeAllDocuments keeps the program running.
        if (!dc || dc->closeAllDocuments()) QApplication::quit();
    }, QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    undoItems_ = new UndoMenuItems(edit, document_.undoManager());
    edit->addSeparator();
    addMenuItem(edit, QStringLiteral("Preferences..."), [] { PreferencesWindow::showPreferences(); },
                QKeySequence::Preferences);

    // A lambda that captures d by reference refers to the document itself, not to this local name,
    // so the actions stay valid after the function returns, as long as the document lives.
    QVDocument& d = document_;
    QMenu* strategy = menuBar()->addMenu(QStringLiteral("Strategy"));
    addMenuItem(strategy, QStringLiteral("Add Strategy"), [&d] { d.addStrategy(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    addMenuItem(strategy, QStringLiteral("Duplicate Selected Strategies"), [&d] { d.duplicateStrategies(); },
                QKeySequence(Qt::CTRL | Qt::Key_D));
    addMenuItem(strategy, QStringLiteral("Remove Selected Strategies"), [&d] { d.removeStrategies(); });
    addMenuItem(strategy, QStringLiteral("Edit Selected Strategy..."), [&d] { d.editStrategy(); },
                QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu* lists = menuBar()->addMenu(QStringLiteral("Stock List"));
    addMenuItem(lists, QStringLiteral("Add Stock List"), [&d] { d.addStockList(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    addMenuItem(lists, QStringLiteral("Remove Selected Stock List"), [&d] { d.removeStockList(); });
    lists->addSeparator();
    addMenuItem(lists, QStringLiteral("Retrieve Stock List Data"), [&d] { d.updateStockListData(); });
    addMenuItem(lists, QStringLiteral("Stop Data Retrieval"), [&d] { d.stopStockListDataUpdate(); });

    QMenu* simulation = menuBar()->addMenu(QStringLiteral("Simulation"));
    addMenuItem(simulation, QStringLiteral("Run Simulation"), [&d] { d.toggleSimulation(); },
                QKeySequence(Qt::CTRL | Qt::Key_R));
    // Run and Stop call the same toggle. The document validates the two titles separately, and
    // that alone decides which of them can be chosen.
    addMenuItem(simulation, QStringLiteral("Stop Simulation"), [&d] { d.toggleSimulation(); },
                QKeySequence(Qt::CTRL | Qt::Key_Period));
    addMenuItem(simulation, QStringLiteral("Make Signals"), [&d] { d.generateSignals(); });

    QMenu* windows = menuBar()->addMenu(QStringLiteral("Window"));
    // The same command as "Edit Selected Strategy...", under its own title because titles are the
    // keys of menuItems_.
    addMenuItem(windows, QStringLiteral("Strategy Editor"), [&d] { d.editStrategy(); });
    addMenuItem(windows, QStringLiteral("Show Charts"), [&d] { d.showChartWindow(); });
    addMenuItem(windows, QStringLiteral("Show Results"), [&d] { d.showResultsWindow(); });
    addMenuItem(windows, QStringLiteral("Show Signals"), [&d] { d.showSignalsWindow(); });
    addMenuItem(windows, QStringLiteral("Expression Library"), [&d] { d.showExpressionLibraryWindow(); });

    // The delegate's commands: the product's pages, mail to its makers, the version check.
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    // The startup controller is looked up when the item is chosen, not when the menu is built, so
    // no pointer to it is kept. Only the member function pointer is copied into the action.
    auto delegateItem = [&](const char* title, void (StartupController::*command)()) {
        addMenuItem(help, QString::fromLatin1(title), [command] {
            if (StartupController* startup = StartupController::sharedStartupController()) (startup->*command)();
        });
    };
    delegateItem("Quorvane Web Site", &StartupController::openWebSite);
    delegateItem("Users' Mailing List", &StartupController::openUserMailingListWebPage);
    help->addSeparator();
    delegateItem("Mail to Support", &StartupController::mailToSupport);
    delegateItem("Report a Bug", &StartupController::mailBugReport);
    help->addSeparator();
    delegateItem("Check for Updates", &StartupController::checkForApplicationUpdate);

    // Validation on opening a menu is not enough by itself: a shortcut works without opening one,
    // and a disabled action ignores its shortcut. That is why the constructor also connects the
    // document's and the undo manager's signals to the same slot.
    for (QMenu* menu : {file, edit, strategy, lists, simulation, windows, help})
        connect(menu, &QMenu::aboutToShow, this, &DocumentWindow::validateMenuItems);
}

void DocumentWindow::validateMenuItems()
{
    // Each title is asked of exactly one judge: the document controller, the presence of the
    // startup controller, or the document. A title in neither list goes to the document,
    // "Preferences..." included, so a new item needs an answer there or an entry in a list.
    for (auto it = menuItems_.begin(); it != menuItems_.end(); ++it) {
        bool enabled;
        if (documentControllerTitles().contains(it.key()))
            enabled = controller_ ? controller_->validateMenuItem(it.key(), &document_) : it.key() == u"Close";
        else if (delegateTitles().contains(it.key()))
            enabled = StartupController::sharedStartupController() != nullptr;
        else
            enabled = document_.validateMenuItem(it.key());
        it.value()->setEnabled(enabled);
    }
    // Undo and Redo are not in menuItems_, so the loop does not reach them.
    undoItems_->update();
    if (recentMenu_) recentMenu_->setEnabled(controller_ != nullptr);
    if (toolbar_) toolbar_->validateItems();
    // Comes after the toolbar's own validation, so the run button's final state is the one set by
    // showRunState.
    showRunState();
}

QAction* DocumentWindow::undoMenuItem() const
{
    return undoItems_->undoItem();
}

QAction* DocumentWindow::redoMenuItem() const
{
    return undoItems_->redoItem();
}

void DocumentWindow::rebuildRecentMenu()
{
    // Removes the entries of the last opening together with their connections; otherwise the menu
    // would grow each time it opens.
    recentMenu_->clear();
    if (!controller_) return;
    const QStringList recent = controller_->recentDocumentPaths();
    for (const QString& path : recent) {
        // Only the file name is shown, but the action keeps the full path, so two files with the
        // same name in different folders still open correctly.
        QAction* a = recentMenu_->addAction(QFileInfo(path).fileName());
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [dc = controller_, path] {
            if (dc) dc->openDocument(path);
        });
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("Clear Menu"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [dc = controller_] {
        if (dc) dc->clearRecentDocuments();
    });
}

// ---- showing the document ----

void DocumentWindow::showDocumentValues()
{
    // Setting a field emits its change signal, and the date handlers call this method again; the
    // flag ends that recursion. It also closes takeTradingSpecs, which reads all five controls:
    // without it, setting the commission would write the old maximum and minimum, still in their
    // fields, over the document's new ones.
    if (showingValues_) return;
    showingValues_ = true;
    startDate_->setDate(document_.startDate().date());
    finishingDate_->setDate(document_.finishingDate().date());
    investment_->setValue(document_.initialInvestment());
    const sim::TradingSpecs& specs = document_.tradingSpecs();
    commission_->setValue(specs.commission());
    maximum_->setValue(specs.maximumSinglePurchase());
    minimum_->setValue(specs.minimumSinglePurchase());
    isMaximum_->setChecked(specs.isMaxPurchaseLimit());
    isMinimum_->setChecked(specs.isMinPurchaseLimit());
    // The check boxes' toggled signal does nothing during a refresh, so the amount fields are
    // enabled or disabled here as well as in takeTradingSpecs.
    maximum_->setEnabled(specs.isMaxPurchaseLimit());
    minimum_->setEnabled(specs.isMinPurchaseLimit());
    showingValues_ = false;
}

void DocumentWindow::takeTradingSpecs()
{
    if (showingValues_) return;
    // Starts from a copy of the document's specifications, so anything in them that has no control
    // here is kept. The changed copy is then handed over in one call.
    sim::TradingSpecs specs = document_.tradingSpecs();
    specs.setCommission(float(commission_->value()));
    specs.setMaximumSinglePurchase(float(maximum_->value()));
    specs.setMinimumSinglePurchase(float(minimum_->value()));
    specs.setIsMaxPurchaseLimit(isMaximum_->isChecked());
    specs.setIsMinPurchaseLimit(isMinimum_->isChecked());
    document_.changeTradingSpecs(specs);
    maximum_->setEnabled(specs.isMaxPurchaseLimit());
    minimum_->setEnabled(specs.isMinPurchaseLimit());
}

void DocumentWindow::showSelectedStockList()
{
    // Must come before shownStockList_ changes: text still being edited belongs to the list shown
    // until now, and would otherwise be replaced below without being stored.
    takeStockListText();
    const ArrayController<ObservableStockListPtr>& lists = document_.stockListsController();
    // Only a single selected list can be edited. With none or several selected this is null, and
    // both fields are emptied and disabled. The short test first also keeps selectionIndex from
    // being used without a selection.
    shownStockList_ = lists.selectionIndexes().size() == 1 ? lists.objectAt(lists.selectionIndex()) : nullptr;
    stockListName_->setEnabled(shownStockList_ != nullptr);
    stocksText_->setEnabled(shownStockList_ != nullptr);
    // Setting text from code does not emit editingFinished, so filling the name field does not
    // rename the list.
    stockListName_->setText(shownStockList_ ? shownStockList_->name() : QString());
    stocksText_->setPlainText(shownStockList_ ? shownStockList_->stocksString() : QString());
}

void DocumentWindow::takeStockListText()
{
    // Called on a change of selection, on loss of focus and on closing, often for text already
    // stored. Equal text returns here, so one edit gives one undo step however many of these calls
    // follow.
    if (!shownStockList_ || stocksText_->toPlainText() == shownStockList_->stocksString()) return;
    if (shownStockList_->stocksString().isNull() && stocksText_->toPlainText().isEmpty()) return;
    asOneUndoStep(document_.undoManager(), [this] { shownStockList_->setStocksString(stocksText_->toPlainText()); });
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stocksText_ && event->type() == QEvent::FocusOut) takeStockListText();
    // The event is passed on, not consumed, because the text field must still handle its own loss
    // of focus.
    return QMainWindow::eventFilter(watched, event);
}

void DocumentWindow::showProgress()
{
    const bool busy = document_.progressIsIndeterminate() && document_.progressIsAnimating();
    // A range from 0 to 0 makes QProgressBar show its moving busy display; otherwise it shows
    // percent. The range is set before the value because a value outside the range is ignored.
    // Fractions are cut off, so 42.7 is shown as 42.
    progressBar_->setRange(0, busy ? 0 : 100);
    progressBar_->setValue(int(document_.simulationProgress()));
    progressText_->setText(document_.progressText());
}

void DocumentWindow::showRunState()
{
    if (!runButton_) return;
    // setChecked does not emit clicked, so showing the state cannot toggle the simulation again.
    runButton_->setChecked(document_.runButtonOn());
    runButton_->setIcon(ApplicationImages::named(document_.runButtonOn() ? QStringLiteral("stopsimulation")
                                                                         : QStringLiteral("runsimulation")));
    runButton_->setEnabled(document_.validateToolbarItem(QStringLiteral("RunSimulation")));
}

void DocumentWindow::updateTitle()
{
    // Qt replaces [*] with the mark for unsaved changes while the window is modified and hides it
    // otherwise; setWindowModified relies on this placeholder.
    setWindowTitle(document_.displayName() + QStringLiteral("[*]"));
    setWindowModified(document_.isDocumentEdited());
    // As a title is set, the path does not replace it; it only tells the platform which file the
    // window shows.
    setWindowFilePath(document_.filePath());
}

// ---- closing ----

void DocumentWindow::closeFromDocument()
{
    // Set before close(), because closeEvent runs inside that call. Without the flag, closeEvent
    // would turn to the controller again instead of letting the window close.
    closingFromDocument_ = true;
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    // Closing by shortcut does not take the focus from the text field, so pending text is stored
    // now. The controller then sees the document as edited before it decides whether to ask.
    takeStockListText();
    if (closingFromDocument_ || !controller_) {
        event->accept();
        return;
    }
    // The controller asks about unsaved changes; when the document closes, so does the window.
    event->ignore();
    // The window may be closed during this call, through closeFromDocument and a second closeEvent
    // that accepts. This event is therefore ignored beforehand, and nothing here uses the window
    // afterwards. If the user keeps the document, the window simply stays open.
    controller_->closeDocument(document_);
}

}  // namespace qv::app
