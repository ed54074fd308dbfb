/*
 * Keeps the strategy editor in step with the selection in the strategies table. A change of
 * selection rebinds the rules controller to the one selected strategy; edits then go through
 * closures into that strategy, and its change notices come back through an observer. The rule
 * commands run as undo steps, and a check compiles the strategy and writes its failure table into
 * a text document. Views learn of new state from signals, and a separate flag carries an open
 * drawer over the closing of the window.
 */
#include "StrategyWindowController.h"

#include "DocumentArchive.h"
#include "UndoGrouping.h"
#include "expressions/Table.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QWidget>

namespace qv::app {

namespace {
const QString AddSignalRuleTitle = QStringLiteral("Add Signal Rule");
const QString DuplicateSignalRuleTitle = QStringLiteral("Duplicate Selected Signal Rule");
const QString RemoveSignalRuleTitle = QStringLiteral("Remove Selected Signal Rule");
const QString CheckStrategyTitle = QStringLiteral("Check Strategy");
const QString ToggleCheckDrawerTitle = QStringLiteral("Toggle Check Drawer");

QTextCharFormat drawerFormat(double pointSize, const QColor& color)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

// A cell counts as absent both when the row has no valid value for the column and when it holds
// the null marker; either would otherwise print a line in the drawer.
bool hasCell(const QVariant& v)
{
    return v.isValid() && !isNullMarker(v);
}
}  // namespace

StrategyWindowController::StrategyWindowController(ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController,
                                                   UndoManager& undoManager, QObject* parent)
    : QObject(parent), strategiesController_(strategiesController), undoManager_(undoManager)
{
    signalRulesController_.setObjectFactory([] { return std::make_shared<sim::SignalRuleDescriptor>(); });
    rulesDnD_ = std::make_unique<TableDragAndDrop<sim::SignalRuleDescriptorPtr>>(
        signalRulesController_, SignalRulesMoveType, SignalRulesCopyType, identity_.toByteArray() + "/rules",
        archivedObjectList<sim::SignalRuleDescriptor>,
        unarchiveSignalRules);
    connect(&strategiesController_, &ArrayControllerBase::selectionChanged, this,
            &StrategyWindowController::strategySelectionDidChange);
    // A reset can put another strategy at the selected index, so it needs the same check as a
    // change of selection.
    connect(&strategiesController_, &ArrayControllerBase::reset, this, &StrategyWindowController::strategySelectionDidChange);
    checkOutput_.setUndoRedoEnabled(false);
    // The table may already have a selection, for which no signal would come.
    bindSignalRules();
}

StrategyWindowController::~StrategyWindowController()
{
    // The window goes first, since its factory was given a reference to this object. The observer
    // captures this as well, so it must be removed from a strategy that may live on elsewhere.
    if (window_) delete window_.data();
    if (boundStrategy_) boundStrategy_->removeObserver(rulesObservation_);
}

sim::TradeStrategyDescriptorPtr StrategyWindowController::shownStrategy() const
{
    if (strategiesController_.selectionIndexes().size() != 1) return nullptr;
    return strategiesController_.objectAt(strategiesController_.selectionIndex());
}

void StrategyWindowController::strategySelectionDidChange()
{
    if (shownStrategy() != boundStrategy_) bindSignalRules();
}

// The observer id belongs to the old strategy, so it is removed before boundStrategy_ is replaced.
// The closures hold the strategy weakly, so the rules controller does not prolong its life, and
// the count falls to 0 once it is gone. The signal comes last, when listeners can already read the
// new rules.
void StrategyWindowController::bindSignalRules()
{
    if (boundStrategy_) boundStrategy_->removeObserver(rulesObservation_);
    boundStrategy_ = shownStrategy();
    if (!boundStrategy_) {
        signalRulesController_.clearContent();
    } else {
        std::weak_ptr<sim::TradeStrategyDescriptor> weak = boundStrategy_;
        signalRulesController_.setContent({
            [weak] {
                auto s = weak.lock();
                return s ? int(s->countOfSignalRuleDescriptors()) : 0;
            },
            [weak](int i) { return weak.lock()->objectInSignalRuleDescriptorsAtIndex(size_t(i)); },
            [weak](sim::SignalRuleDescriptorPtr rule, int i) {
                weak.lock()->insertObjectInSignalRuleDescriptorsAtIndex(std::move(rule), size_t(i));
            },
            [weak](int i) { weak.lock()->removeObjectFromSignalRuleDescriptorsAtIndex(size_t(i)); },
        });
        // Every change of the rule list, the editor's own and those of undo and redo, reaches the
        // controller (and with it the table) as it happens.
        rulesObservation_ = boundStrategy_->addObserver(
            sim::TradeStrategyDescriptor::SignalRuleDescriptorsKeyPath,
            [this](KeyValueObservable& object, const KeyValueObservable::Change&) {
                followRuleListChange(static_cast<sim::TradeStrategyDescriptor&>(object).ruleListChange());
            });
    }
    Q_EMIT shownStrategyChanged();
}

// Replays a change of the strategy's rule list on the rules controller. Without a change record,
// or for a Setting, the content is reset and the selection rebuilt by comparing rule pointers, so
// a rule no longer in the list drops out of it.
void StrategyWindowController::followRuleListChange(const sim::TradeStrategyDescriptor::RuleListChange* change)
{
    using Kind = sim::TradeStrategyDescriptor::RuleListChange::Kind;
    ArrayController<sim::SignalRuleDescriptorPtr>& rules = signalRulesController_;
    if (!change || change->kind == Kind::Setting) {
        const std::vector<sim::SignalRuleDescriptorPtr> selected = rules.selectedObjects();
        rules.contentDidReset();
        IndexSet keep;
        for (int i = 0; i < rules.count(); ++i)
            if (std::find(selected.begin(), selected.end(), rules.objectAt(i)) != selected.end()) keep.insert(i);
        rules.setSelectionIndexes(keep);
        return;
    }
    std::vector<size_t> indexes = change->indexes;
    // Insertions run from low to high and removals from high to low, so that no step shifts an
    // index still to come. When 1 and 3 are removed, 3 goes first and 1 still names the same rule;
    // the other way round, the second rule would already have moved to 2.
    std::sort(indexes.begin(), indexes.end());
    if (change->kind == Kind::Insertion) {
        for (size_t i : indexes) {
            rules.contentWillInsert(int(i));
            rules.contentDidInsert(int(i));
        }
    } else {
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            rules.contentWillRemove(int(*it));
            rules.contentDidRemove(int(*it));
        }
    }
}

void StrategyWindowController::setStrategyDescriptionText(const QString& text)
{
    if (text == strategyDescriptionText_) return;
    strategyDescriptionText_ = text;
    Q_EMIT strategyDescriptionTextChanged();
}

void StrategyWindowController::reloadSignalRulesTable()
{
    signalRulesController_.reloadSelection();
}

void StrategyWindowController::showMainContentView()
{
    // There is no early return here: each call announces the view and asks for focus again, even
    // when the main view is already up.
    contentView_ = ContentView::Main;
    Q_EMIT contentViewChanged();
    Q_EMIT nameFieldFocusRequested();
}

void StrategyWindowController::showNoStrategySelectedView()
{
    if (contentView_ == ContentView::NoStrategySelected) return;
    contentView_ = ContentView::NoStrategySelected;
    Q_EMIT contentViewChanged();
}

// ---- drawer ----

void StrategyWindowController::openCheckOutputDrawer(bool open)
{
    if (open == drawerOpen_) return;
    drawerOpen_ = open;
    Q_EMIT drawerOpenChanged(open);
}

void StrategyWindowController::windowDidBecomeKey()
{
    // Clearing the flag below makes this happen once, so later activations leave a drawer alone
    // that the user has closed.
    if (!drawerNeedsToBeOpened_) return;
    openCheckOutputDrawer(true);
    drawerNeedsToBeOpened_ = false;
}

bool StrategyWindowController::windowShouldClose()
{
    // Noted before the drawer is closed, as closing it clears drawerOpen_. An open drawer thus
    // ends up shut with the flag true, and the next windowDidBecomeKey opens it again.
    if (drawerOpen_) drawerNeedsToBeOpened_ = true;
    openCheckOutputDrawer(false);
    return true;
}

// ---- rules ----

void StrategyWindowController::addSignalRule()
{
    asOneUndoStep(undoManager_, [this] { signalRulesController_.add(); });
}

void StrategyWindowController::removeSignalRule()
{
    asOneUndoStep(undoManager_, [this] { signalRulesController_.remove(); });
}

void StrategyWindowController::duplicateSignalRule()
{
    // Taken before any copy is added, since adding may change the selection. All copies share one
    // undo step, so duplicating three rules is undone at once.
    const std::vector<sim::SignalRuleDescriptorPtr> selected = signalRulesController_.selectedObjects();
    asOneUndoStep(undoManager_, [&] {
        for (const auto& rule : selected) signalRulesController_.addObjects({rule->copy()});
    });
}

void StrategyWindowController::validateStrategy()
{
    using namespace expr;
    const std::vector<sim::TradeStrategyDescriptorPtr> selected = strategiesController_.selectedObjects();
    if (selected.empty()) return;
    Table failures({FailureClassString, FailureActionReportString, FailureReasonString, FailureExplanationString});
    // Only whether a strategy came back matters here; the compiled object itself is dropped at
    // once.
    const bool compiled = selected.front()->createTradeStrategyWithFailureTable(failures) != nullptr;
    failures.addRowWithDictionary(
        {{FailureActionReportString, compiled ? QStringLiteral("Check succeeded") : QStringLiteral("Check failed")}});
    updateCheckOutputDrawerWithTable(failures);
    openCheckOutputDrawer(true);
}

void StrategyWindowController::updateCheckOutputDrawerWithTable(const expr::Table& table)
{
    using namespace expr;
    const QTextCharFormat action = drawerFormat(12.0, QColor::fromRgbF(0.0f, 0.7f, 0.0f, 1.0f));
    const QTextCharFormat reason = drawerFormat(12.0, QColor::fromRgbF(0.8f, 0.0f, 0.0f, 1.0f));
    const QTextCharFormat explanation = drawerFormat(11.0, QColor(Qt::black));
    checkOutput_.clear();
    QTextCursor cursor(&checkOutput_);
    // Each row gives up to three lines, for action, reason and explanation, then a blank one. The
    // closing row of a check is given only an action, so it adds one green line. The class column
    // is not printed.
    for (const Table::Row& row : table.rowsArray()) {
        for (const auto& [column, format] : {std::pair{FailureActionReportString, action},
                                             std::pair{FailureReasonString, reason},
                                             std::pair{FailureExplanationString, explanation}}) {
            const QVariant cell = row.value(column);
            if (hasCell(cell)) cursor.insertText(cell.toString() + u'\n', format);
        }
        cursor.insertText(QStringLiteral("\n"), explanation);
    }
    Q_EMIT checkOutputChanged();
}

// ---- validation ----

bool StrategyWindowController::isEditorMenuItem(const QString& title)
{
    return title == AddSignalRuleTitle || title == DuplicateSignalRuleTitle || title == RemoveSignalRuleTitle ||
           title == CheckStrategyTitle || title == ToggleCheckDrawerTitle;
}

bool StrategyWindowController::validateMenuItem(const QString& title) const
{
    // Duplicating and removing also need a selected rule. Every title needs exactly one selected
    // strategy, so with none or two selected the answer is false throughout.
    if ((title == DuplicateSignalRuleTitle || title == RemoveSignalRuleTitle) && !signalRulesController_.hasSelection())
        return false;
    return strategiesController_.selectionIndexes().size() == 1;
}

double StrategyWindowController::splitViewConstrainMinCoordinate(double proposed, int dividerIndex)
{
    // The proposed minimum is ignored for the first divider, which starts at 100. For its maximum,
    // a proposed 600 becomes 500.
    return dividerIndex == 0 ? 100.0 : proposed;
}

double StrategyWindowController::splitViewConstrainMaxCoordinate(double proposed, int dividerIndex)
{
    return dividerIndex == 0 ? proposed - 100.0 : proposed;
}

// ---- toolbar ----

ToolbarItem StrategyWindowController::toolbarItemForItemIdentifier(const QString& identifier, bool)
{
    // The inner lambda copies this and action because the item keeps it after this call; it may be
    // triggered only while the controller lives.
    auto item = [&](const char* label, const char* image, void (StrategyWindowController::*action)()) {
        return ToolbarItem::make(identifier, label, image, [this, action] { (this->*action)(); });
    };
    if (identifier == u"AddSignalRule")
        return item("Add Signal Rule", "addsignalrule", &StrategyWindowController::addSignalRule);
    if (identifier == u"DuplicateSignalRule")
        return item("Duplicate Rule", "duplicatesignalrule", &StrategyWindowController::duplicateSignalRule);
    if (identifier == u"ToggleCheckDrawer")
        return item("Toggle Drawer", "togglecheckdrawer", &StrategyWindowController::toggleCheckOutputDrawer);
    if (identifier == u"CheckStrategy")
        return item("Check Strategy", "checkstrategy", &StrategyWindowController::validateStrategy);
    return ToolbarItem::empty(identifier);
}

QStringList StrategyWindowController::toolbarAllowedItemIdentifiers() const
{
    return {ToolbarItem::SeparatorItemIdentifier,      ToolbarItem::SpaceItemIdentifier,
            ToolbarItem::FlexibleSpaceItemIdentifier,  ToolbarItem::CustomizeToolbarItemIdentifier,
            QStringLiteral("CheckStrategy"),           QStringLiteral("AddSignalRule"),
            QStringLiteral("DuplicateSignalRule"),     QStringLiteral("RemoveSignalRule"),
            QStringLiteral("ToggleCheckDrawer")};
}

QStringList StrategyWindowController::toolbarDefaultItemIdentifiers() const
{
    return {QStringLiteral("AddSignalRule"), ToolbarItem::FlexibleSpaceItemIdentifier,
            QStringLiteral("ToggleCheckDrawer"), QStringLiteral("CheckStrategy")};
}

// Asks the menu rules under the matching title, so these three buttons follow their menu items.
// Other identifiers stay enabled.
bool StrategyWindowController::validateToolbarItem(const QString& identifier) const
{
    if (identifier == u"AddSignalRule") return validateMenuItem(AddSignalRuleTitle);
    if (identifier == u"DuplicateSignalRule") return validateMenuItem(DuplicateSignalRuleTitle);
    if (identifier == u"CheckStrategy") return validateMenuItem(CheckStrategyTitle);
    return true;
}

// ---- window ----

void StrategyWindowController::showWindow()
{
    // Made on first use, and again if the earlier window has been deleted, since the QPointer is
    // null then.
    if (windowFactory_ && !window_) window_ = windowFactory_(*this);
    if (window_) {
        window_->show();
        window_->raise();
        window_->activateWindow();
    } else {
        windowShownWithoutWidgets_ = true;
    }
    // Called directly so that a flagged drawer opens without a window too; a repeated call does
    // nothing, as the flag is cleared.
    windowDidBecomeKey();
}

bool StrategyWindowController::isWindowVisible() const
{
    return window_ ? window_->isVisible() : windowShownWithoutWidgets_;
}

void StrategyWindowController::synchronizeWindowTitleWithDocumentName(const QString& displayName, bool edited)
{
    windowTitle_ = displayName;
    windowEdited_ = edited;
    Q_EMIT windowTitleChanged();
}

void StrategyWindowController::closeWindow()
{
    if (window_) {
        window_->close();
    } else if (windowShownWithoutWidgets_) {
        // Without a window there is no close event, so the drawer's state is noted here. Clearing
        // the flag below makes a second close do nothing.
        windowShouldClose();
        windowShownWithoutWidgets_ = false;
    }
}

}  // namespace qv::app
