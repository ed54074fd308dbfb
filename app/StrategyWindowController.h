/*
 * Declares the state and commands behind the strategy editor's window. The class borrows the
 * document's strategies controller and undo manager, owns the controller for the shown strategy's
 * rules, and also acts as toolbar delegate. The content view, drawer state and window title are
 * stored here and announced by signals, so a view reads the getters when a signal arrives. A
 * caller that wants a real window installs the factory before showWindow; otherwise only flags
 * record that it is shown.
 */
#pragma once

#include "ArrayController.h"
#include "QVDocument.h"
#include "TableDragAndDrop.h"
#include "ToolbarItem.h"
#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <functional>
#include <memory>

class QWidget;

namespace qv::expr {
class Table;
}

namespace qv::app {

// The strategy editor of one document: it shows the strategy selected in the document's
// strategies table (or a placeholder when none or several are), edits its rules, and checks it
// by compiling it, with the outcome in a drawer below the window. It runs without widgets; its
// window is made by the factory the document's window installs.
class StrategyWindowController : public QObject, public AttachedWindowController, public ToolbarDelegate {
    Q_OBJECT
public:
    // Both references are kept, so the strategies controller and the undo manager must outlive
    // this object.
    StrategyWindowController(ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController,
                             UndoManager& undoManager, QObject* parent = nullptr);
    ~StrategyWindowController() override;

    static inline const QString WindowFrameAutosaveName = QStringLiteral("QVStrategyInspectorWindow");
    QString windowFrameAutosaveName() const { return WindowFrameAutosaveName; }

    enum class ContentView { Main, NoStrategySelected };
    ContentView contentView() const { return contentView_; }
    // The text the placeholder shows ("No Selection." or "Multiple Selection.").
    const QString& strategyDescriptionText() const { return strategyDescriptionText_; }
    void setStrategyDescriptionText(const QString& text);

    ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController() { return strategiesController_; }
    ArrayController<sim::SignalRuleDescriptorPtr>& signalRulesController() { return signalRulesController_; }
    UndoManager& undoManager() { return undoManager_; }
    // The strategy the editor shows: the only selected one, else none.
    sim::TradeStrategyDescriptorPtr shownStrategy() const;

    void reloadSignalRulesTable();
    void showMainContentView();
    void showNoStrategySelectedView();

    bool drawerNeedsToBeOpened() const { return drawerNeedsToBeOpened_; }
    bool isCheckOutputDrawerOpen() const { return drawerOpen_; }
    // Asks for the drawer ahead of time: it opens at the next showWindow or windowDidBecomeKey,
    // not now.
    void flagCheckOutputDrawerAsNeedingToBeOpened() { drawerNeedsToBeOpened_ = true; }
    void openCheckOutputDrawer(bool open);
    void toggleCheckOutputDrawer() { openCheckOutputDrawer(!drawerOpen_); }
    void windowDidBecomeKey();
    // Always allows the close; it is called for its effect of shutting the drawer and noting that
    // it was open.
    bool windowShouldClose();
    const QTextDocument& checkOutput() const { return checkOutput_; }

    static const QStringList& signalTypes() { return sim::SignalRuleDescriptor::signalTypes(); }
    void addSignalRule();
    void removeSignalRule();
    void duplicateSignalRule();
    void validateStrategy();
    void updateCheckOutputDrawerWithTable(const expr::Table& table);

    bool validateMenuItem(const QString& title) const;
    static bool isEditorMenuItem(const QString& title);
    // The first divider keeps 100 points on either side.
    static double splitViewConstrainMinCoordinate(double proposed, int dividerIndex);
    static double splitViewConstrainMaxCoordinate(double proposed, int dividerIndex);

    static inline const QString SignalRulesMoveType = QStringLiteral("SignalRulesMoveType");
    static inline const QString SignalRulesCopyType = QStringLiteral("SignalRulesCopyType");
    TableDragAndDrop<sim::SignalRuleDescriptorPtr>& rulesDragAndDrop() { return *rulesDnD_; }

    static inline const QString ToolbarIdentifier = QStringLiteral("StrategyWindowToolbar");
    ToolbarItem toolbarItemForItemIdentifier(const QString& identifier, bool willBeInsertedIntoToolbar) override;
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    bool validateToolbarItem(const QString& identifier) const override;

    // ---- the window ----
    using WindowFactory = std::function<QWidget*(StrategyWindowController&)>;
    // Used by showWindow while there is no window; a factory set later does not replace a window
    // that exists.
    void setWindowFactory(WindowFactory factory) { windowFactory_ = std::move(factory); }
    void showWindow();
    bool isWindowVisible() const;
    // Null before showWindow has made a window and again after that window has been deleted.
    QWidget* window() const { return window_; }
    const QString& windowTitle() const { return windowTitle_; }
    bool windowIsEdited() const { return windowEdited_; }
    void synchronizeWindowTitleWithDocumentName(const QString& displayName, bool edited) override;
    void closeWindow() override;

Q_SIGNALS:
    void contentViewChanged();
    void strategyDescriptionTextChanged();
    void drawerOpenChanged(bool open);
    void checkOutputChanged();
    void nameFieldFocusRequested();
    void windowTitleChanged();
    void shownStrategyChanged();

private:
    void strategySelectionDidChange();
    void bindSignalRules();
    void followRuleListChange(const sim::TradeStrategyDescriptor::RuleListChange* change);

    ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController_;
    UndoManager& undoManager_;
    ArrayController<sim::SignalRuleDescriptorPtr> signalRulesController_;
    // Kept so that a new selection can be told from a repeated one, and so that the observer is
    // removed from the same strategy it was added to.
    sim::TradeStrategyDescriptorPtr boundStrategy_;
    // Meaningful only while boundStrategy_ is set.
    KeyValueObservable::ObserverId rulesObservation_ = 0;
    std::unique_ptr<TableDragAndDrop<sim::SignalRuleDescriptorPtr>> rulesDnD_;
    // Random for each editor, so the drag and drop identity built from it differs between editors.
    QUuid identity_ = QUuid::createUuid();
    ContentView contentView_ = ContentView::NoStrategySelected;
    QString strategyDescriptionText_ = QStringLiteral("No Selection.");
    // Set when the window closes with its drawer open, or by a caller beforehand; cleared once the
    // drawer has been opened.
    bool drawerNeedsToBeOpened_ = false;
    bool drawerOpen_ = false;
    QTextDocument checkOutput_;
    WindowFactory windowFactory_;
    // Becomes null by itself when the window is deleted elsewhere, so the destructor does not
    // delete it twice.
    QPointer<QWidget> window_;
    // Stands in for a visible window when no factory has made one.
    bool windowShownWithoutWidgets_ = false;
    QString windowTitle_;
    bool windowEdited_ = false;
};

}  // namespace qv::app
