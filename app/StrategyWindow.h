/*
 * Declares the widget side of the strategy editor, a main window that reaches the editor's state
 * and commands through a StrategyWindowController reference. Its widgets are plain pointers, null
 * until filled in, that getters hand out, while menu actions are looked up by title. The
 * controller deletes its window in its own destructor, which keeps the reference valid for a
 * window made by its factory.
 */
#pragma once

#include "ArrayTableModel.h"
#include "foundation/KeyValueObserving.h"
#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTextEdit;

namespace qv::app {

class SignalsTableView;
class StrategyWindowController;
class ToolbarConfiguration;
class ToolbarView;

// The strategy editor's window: the shown strategy's name, description, notes and rules, or the
// placeholder text, and the check drawer below. It shows the editor's state and forwards the
// user's commands to it.
class StrategyWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StrategyWindow(StrategyWindowController& editor, QWidget* parent = nullptr);
    // Has to be defined where ToolbarConfiguration is a complete type, because destroying the
    // unique_ptr needs it.
    ~StrategyWindow() override;

    StrategyWindowController& editor() const { return editor_; }
    QLineEdit* nameField() const { return nameField_; }
    QLineEdit* descriptionField() const { return descriptionField_; }
    QPlainTextEdit* notesField() const { return notesField_; }
    SignalsTableView* signalRulesTableView() const { return rulesTable_; }
    ArrayTableModel<sim::SignalRuleDescriptor>* signalRulesModel() const { return rulesModel_; }
    QDockWidget* checkOutputDrawer() const { return drawer_; }
    QTextEdit* checkOutputTextView() const { return checkOutputView_; }
    QStackedWidget* contentStack() const { return stack_; }
    QWidget* mainContentView() const { return mainContentView_; }
    QWidget* noStrategySelectedBox() const { return noStrategySelectedBox_; }
    QSplitter* splitView() const { return splitter_; }
    ToolbarView* toolbar() const { return toolbar_; }
    // The title must match exactly; an unknown one gives null.
    QAction* menuItem(const QString& title) const { return menuItems_.value(title); }
    void validateMenuItems();

protected:
    // The editor's closeWindow calls close() on the window, and Qt delivers that here as a close
    // event.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContentView();
    void showStrategy();
    void showStrategyFields();
    void showCheckOutput();
    void takeNotes();
    template <class F> void asOneStep(F&& f);

    StrategyWindowController& editor_;
    QStackedWidget* stack_ = nullptr;
    QWidget* mainContentView_ = nullptr;
    QWidget* noStrategySelectedBox_ = nullptr;
    QLabel* noStrategySelectedText_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* descriptionField_ = nullptr;
    QPlainTextEdit* notesField_ = nullptr;
    QSplitter* splitter_ = nullptr;
    SignalsTableView* rulesTable_ = nullptr;
    ArrayTableModel<sim::SignalRuleDescriptor>* rulesModel_ = nullptr;
    QDockWidget* drawer_ = nullptr;
    QTextEdit* checkOutputView_ = nullptr;
    std::unique_ptr<ToolbarConfiguration> toolbarConfiguration_;
    ToolbarView* toolbar_ = nullptr;
    QHash<QString, QAction*> menuItems_;
    // Shares ownership of the strategy, which therefore cannot be destroyed while it is held here.
    sim::TradeStrategyDescriptorPtr shown_;
    // Ids of the kind addObserver returns; each must be given back to the object that issued it.
    QList<KeyValueObservable::ObserverId> shownObservers_;
};

}  // namespace qv::app
