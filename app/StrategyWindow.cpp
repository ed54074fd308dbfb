/*
 * Builds the strategy editor's window and keeps it in step with StrategyWindowController.
 * Controller signals drive the display: which page is shown, which strategy fills the fields, the
 * check output and the title. Edits travel the other way, from fields and rules table into the
 * strategy, wrapped by asOneStep() so that each is one undo step. The window observes the shown
 * strategy, so changes made elsewhere, such as an undo, reach the fields too. Notes have no
 * finished signal and are taken over by takeNotes() at focus loss, strategy change and close.
 */
#include "StrategyWindow.h"

#include "SignalsTableView.h"
#include "StrategyWindowController.h"
#include "ToolbarView.h"
#include "UndoGrouping.h"
#include "UndoMenuItems.h"
#include "foundation/UserDefaults.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv::app {

namespace {
// Cells that choose from a list edit with a pop-up of its texts.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    // Only a reference to the model is kept, so the model must exist for as long as cells can be
    // edited.
    ChoiceDelegate(const ArrayTableModel<sim::SignalRuleDescriptor>& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList& choices = model_.choicesForColumn(index.column());
        // A column without choices gets the standard editor. The other two overrides tell the
        // cases apart by the editor's type, not by asking the model again.
        if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems(choices);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A text that is not among the choices leaves the box on its first entry, because the box
        // is not editable.
        if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText(index.data(Qt::EditRole).toString());
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentText(), Qt::EditRole);
        else QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    const ArrayTableModel<sim::SignalRuleDescriptor>& model_;
};

// The constructor reads and closeEvent() writes the window frame under this one key, so both must
// build it here.
QString frameKey()
{
    return QStringLiteral("NSWindow Frame ") + StrategyWindowController::WindowFrameAutosaveName;
}
}  // namespace

StrategyWindow::StrategyWindow(StrategyWindowController& editor, QWidget* parent)
    : QMainWindow(parent), editor_(editor)
{
    setObjectName(QStringLiteral("StrategyInspector"));
    // Closing only hides the window; the object and its connections stay for the next time it is
    // shown.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The strategy view: the fields above, the rules below; each keeps 100 points.
    mainContentView_ = new QWidget;
    nameField_ = new QLineEdit(mainContentView_);
    nameField_->setObjectName(QStringLiteral("nameField"));
    descriptionField_ = new QLineEdit(mainContentView_);
    descriptionField_->setObjectName(QStringLiteral("descriptionField"));
    notesField_ = new QPlainTextEdit(mainContentView_);
    notesField_->setObjectName(QStringLiteral("notesField"));
    // QPlainTextEdit has no editingFinished signal, so eventFilter() watches for the loss of focus
    // instead.
    notesField_->installEventFilter(this);
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("Name:"), nameField_);
    form->addRow(QStringLiteral("Description:"), descriptionField_);
    form->addRow(QStringLiteral("Notes:"), notesField_);

    rulesTable_ = new SignalsTableView;
    rulesTable_->setObjectName(QStringLiteral("signalRulesTableView"));
    // Column order matters: ChoiceDelegate asks for choices by column number, and the width set
    // below for column 2 is meant for Signal Expression. The two price columns also name a
    // property of the rule, orderTypeHasPrice or priceTypeIsCustom. The model receives asOneStep()
    // as a function so that its edits can be grouped for undo like those of the fields.
    rulesModel_ = new ArrayTableModel<sim::SignalRuleDescriptor>(
        editor_.signalRulesController(),
        {{QStringLiteral("Type"), QStringLiteral("signalType"), true, sim::SignalRuleDescriptor::signalTypes()},
         {QStringLiteral("Order"), QStringLiteral("orderType"), true, sim::SignalRuleDescriptor::orderTypes()},
         {QStringLiteral("Signal Expression"), QStringLiteral("expressionString")},
         {QStringLiteral("Comment"), QStringLiteral("commentString")},
         {QStringLiteral("Price"), QStringLiteral("priceType"), true, sim::SignalRuleDescriptor::priceTypes(),
          QStringLiteral("orderTypeHasPrice")},
         {QStringLiteral("Price Expression"), QStringLiteral("priceExpressionString"), true, {},
          QStringLiteral("priceTypeIsCustom")}},
        &editor_.rulesDragAndDrop(), [this](const std::function<void()>& f) { asOneStep(f); }, this);
    rulesTable_->setModel(rulesModel_);
    rulesTable_->setItemDelegate(new ChoiceDelegate(*rulesModel_, rulesTable_));
    rulesTable_->setArrayController(&editor_.signalRulesController());
    rulesTable_->setDraggingEnabled(true);
    rulesTable_->removeSelectedObjects = [this] { editor_.removeSignalRule(); };
    rulesTable_->horizontalHeader()->resizeSection(2, 260);

    splitter_ = new QSplitter(Qt::Vertical, mainContentView_);
    // A collapsible pane could be dragged shut in spite of its minimum height, so both settings
    // are needed to keep the panes visible.
    splitter_->setChildrenCollapsible(false);
    const int keep = int(StrategyWindowController::splitViewConstrainMinCoordinate(0.0, 0));
    fields->setMinimumHeight(keep);
    rulesTable_->setMinimumHeight(keep);
    splitter_->addWidget(fields);
    splitter_->addWidget(rulesTable_);
    // Index 1 is the rules table: it takes the extra height when the window grows, while the
    // fields stay at stretch 0.
    splitter_->setStretchFactor(1, 1);
    auto* mainLayout = new QVBoxLayout(mainContentView_);
    mainLayout->addWidget(splitter_);

    noStrategySelectedBox_ = new QWidget;
    noStrategySelectedText_ = new QLabel(noStrategySelectedBox_);
    noStrategySelectedText_->setObjectName(QStringLiteral("strategyDescriptionView"));
    noStrategySelectedText_->setAlignment(Qt::AlignCenter);
    // Plain text keeps angle brackets in the text from being read as markup.
    noStrategySelectedText_->setTextFormat(Qt::PlainText);
    auto* boxLayout = new QVBoxLayout(noStrategySelectedBox_);
    boxLayout->addWidget(noStrategySelectedText_);

    stack_ = new QStackedWidget(this);
    stack_->addWidget(mainContentView_);
    stack_->addWidget(noStrategySelectedBox_);
    setCentralWidget(stack_);

    drawer_ = new QDockWidget(QStringLiteral("Check"), this);
    drawer_->setObjectName(QStringLiteral("checkOutputDrawer"));
    // The user cannot close, move or float the drawer by hand, so its visibility follows the
    // controller, first from the state read below and later through drawerOpenChanged.
    drawer_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    checkOutputView_ = new QTextEdit(drawer_);
    checkOutputView_->setObjectName(QStringLiteral("checkOutputTextView"));
    checkOutputView_->setReadOnly(true);
    drawer_->setWidget(checkOutputView_);
    addDockWidget(Qt::BottomDockWidgetArea, drawer_);
    drawer_->setVisible(editor_.isCheckOutputDrawerOpen());

    toolbarConfiguration_ = std::make_unique<ToolbarConfiguration>(StrategyWindowController::ToolbarIdentifier, editor_);
    toolbar_ = new ToolbarView(*toolbarConfiguration_, nullptr, this);
    addToolBar(Qt::TopToolBarArea, toolbar_);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    new UndoMenuItems(edit, editor_.undoManager());
    QMenu* rules = menuBar()->addMenu(QStringLiteral("Rule"));
    // Adds one menu command that calls a controller method. The inner lambda copies the method
    // pointer, because it runs long after this constructor has returned. The action's text is the
    // key in menuItems_ and is what validateMenuItem() receives, so titles must be unique and
    // match what the controller expects.
    auto item = [&](const char* title, void (StrategyWindowController::*action)(), const QKeySequence& shortcut) {
        QAction* a = rules->addAction(QString::fromLatin1(title));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, [this, action] { (editor_.*action)(); });
        menuItems_.insert(a->text(), a);
    };
    item("Add Signal Rule", &StrategyWindowController::addSignalRule, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    item("Duplicate Selected Signal Rule", &StrategyWindowController::duplicateSignalRule,
         QKeySequence(Qt::CTRL | Qt::Key_D));
    item("Remove Selected Signal Rule", &StrategyWindowController::removeSignalRule, {});
    rules->addSeparator();
    item("Check Strategy", &StrategyWindowController::validateStrategy, QKeySequence(Qt::CTRL | Qt::Key_K));
    item("Toggle Check Drawer", &StrategyWindowController::toggleCheckOutputDrawer,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // Checks the commands again just before the menu opens, in case something changed without one
    // of the signals connected below.
    connect(rules, &QMenu::aboutToShow, this, &StrategyWindow::validateMenuItems);

    connect(nameField_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field loses focus with nothing typed; the comparison
        // keeps that from making an empty undo step.
        if (shown_ && nameField_->text() != shown_->name()) asOneStep([&] { shown_->setName(nameField_->text()); });
    });
    connect(descriptionField_, &QLineEdit::editingFinished, this, [this] {
        if (shown_ && descriptionField_->text() != shown_->descriptionForUser())
            asOneStep([&] { shown_->setDescriptionForUser(descriptionField_->text()); });
    });
    // Both signals lead to the same method, since it sets the page and the placeholder text
    // together.
    connect(&editor_, &StrategyWindowController::contentViewChanged, this, &StrategyWindow::showContentView);
    connect(&editor_, &StrategyWindowController::strategyDescriptionTextChanged, this, &StrategyWindow::showContentView);
    connect(&editor_, &StrategyWindowController::shownStrategyChanged, this, &StrategyWindow::showStrategy);
    connect(&editor_, &StrategyWindowController::drawerOpenChanged, drawer_, &QDockWidget::setVisible);
    connect(&editor_, &StrategyWindowController::checkOutputChanged, this, &StrategyWindow::showCheckOutput);
    connect(&editor_, &StrategyWindowController::nameFieldFocusRequested, this, [this] {
        nameField_->setFocus();
        nameField_->selectAll();
    });
    connect(&editor_, &StrategyWindowController::windowTitleChanged, this, [this] {
        // Qt puts the modified mark where "[*]" stands; without the placeholder
        // setWindowModified() would have nowhere to show it.
        setWindowTitle(editor_.windowTitle() + QStringLiteral("[*]"));
        setWindowModified(editor_.windowIsEdited());
    });
    connect(&editor_.strategiesController(), &ArrayControllerBase::selectionChanged, this, &StrategyWindow::validateMenuItems);
    connect(&editor_.signalRulesController(), &ArrayControllerBase::selectionChanged, this,
            &StrategyWindow::validateMenuItems);
    // Undo and redo can change which commands apply without touching a selection.
    connect(&editor_.undoManager(), &UndoManager::changed, this, &StrategyWindow::validateMenuItems);

    setWindowTitle(editor_.windowTitle() + QStringLiteral("[*]"));
    setWindowModified(editor_.windowIsEdited());
    resize(760, 520);
    const QByteArray frame = UserDefaults::standardUserDefaults().objectForKey(frameKey()).toByteArray();
    // With no saved frame the size of 760 by 520 set above stands; otherwise the saved geometry
    // replaces it.
    if (!frame.isEmpty()) restoreGeometry(frame);
    // The signals report later changes only, so the present state is loaded once here. This comes
    // last because these methods use the fields, the pages, the toolbar and the menu items made
    // above.
    showStrategy();
    showContentView();
    showCheckOutput();
    validateMenuItems();
}

StrategyWindow::~StrategyWindow()
{
    // The fields lose their focus while they go; nothing of theirs may reach this window then.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
    // The observers' callbacks capture this window, so they must be removed before it goes, or a
    // later change to the strategy would call into a destroyed object.
    if (shown_)
        for (KeyValueObservable::ObserverId id : shownObservers_) shown_->removeObserver(id);
}

template <class F> void StrategyWindow::asOneStep(F&& f)
{
    asOneUndoStep(editor_.undoManager(), std::forward<F>(f));
}

// The placeholder text is set even while the main page is shown, so it is up to date when the
// pages switch.
void StrategyWindow::showContentView()
{
    const bool main = editor_.contentView() == StrategyWindowController::ContentView::Main;
    stack_->setCurrentWidget(main ? mainContentView_ : noStrategySelectedBox_);
    noStrategySelectedText_->setText(editor_.strategyDescriptionText());
}

void StrategyWindow::showStrategy()
{
    // Must come first, while shown_ is still the old strategy: notes typed but not yet taken over
    // belong to it and would be overwritten when the fields are filled below.
    takeNotes();
    if (shown_)
        for (KeyValueObservable::ObserverId id : shownObservers_) shown_->removeObserver(id);
    // The ids belong to the strategy just left; keeping them would ask the next one to remove
    // observers it never gave out.
    shownObservers_.clear();
    shown_ = editor_.shownStrategy();
    if (shown_) {
        // A change of any of these three keys refills all the fields, so an undo or an edit made
        // elsewhere shows at once.
        for (const char* key : {"name", "descriptionForUser", "notes"})
            shownObservers_.append(shown_->addObserver(QString::fromLatin1(key),
                                                       [this](KeyValueObservable&, const KeyValueObservable::Change&) {
                                                           showStrategyFields();
                                                       }));
    }
    showStrategyFields();
}

void StrategyWindow::showStrategyFields()
{
    nameField_->setText(shown_ ? shown_->name() : QString());
    descriptionField_->setText(shown_ ? shown_->descriptionForUser() : QString());
    // Setting the text moves the cursor to the start and clears the editor's own undo history, so
    // equal text is left alone. This matters when takeNotes() stores the notes and the observer
    // calls back here. With no strategy the field is emptied.
    if (!shown_ || notesField_->toPlainText() != shown_->notes())
        notesField_->setPlainText(shown_ ? shown_->notes() : QString());
}

// Does nothing when the text matches the stored notes, so calling it at each focus loss, strategy
// change and close adds no empty undo steps.
void StrategyWindow::takeNotes()
{
    if (shown_ && notesField_->toPlainText() != shown_->notes())
        asOneStep([&] { shown_->setNotes(notesField_->toPlainText()); });
}

void StrategyWindow::showCheckOutput()
{
    // The view gets its own copy, with the view as parent, and the controller keeps its document.
    checkOutputView_->setDocument(editor_.checkOutput().clone(checkOutputView_));
}

void StrategyWindow::validateMenuItems()
{
    for (auto it = menuItems_.begin(); it != menuItems_.end(); ++it) it.value()->setEnabled(editor_.validateMenuItem(it.key()));
    toolbar_->validateItems();
}

bool StrategyWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only looked at, then passed on, so the notes field still handles its loss of
    // focus normally.
    if (watched == notesField_ && event->type() == QEvent::FocusOut) takeNotes();
    return QMainWindow::eventFilter(watched, event);
}

void StrategyWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes when the window gains activation and also when it loses it; the second test
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) editor_.windowDidBecomeKey();
}

void StrategyWindow::closeEvent(QCloseEvent* event)
{
    // Notes still being typed are stored before the controller is asked, so that its decision
    // takes them into account.
    takeNotes();
    // The frame is saved before the answer is known, so it is kept even when the controller
    // refuses to close.
    UserDefaults::standardUserDefaults().setObject(saveGeometry(), frameKey());
    if (editor_.windowShouldClose()) event->accept();
    else event->ignore();
}

}  // namespace qv::app
