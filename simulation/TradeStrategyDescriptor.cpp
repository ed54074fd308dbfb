/*
 * Holds the editable form of a strategy, with undo, change reports, archiving and compilation into
 * a TradeStrategy. Changes to the rule list pass through changeRuleList, which reports to
 * observers before and after. Insertion and removal register each other as undo, while edits
 * inside a rule arrive through observers placed on that rule and register their own. The observer
 * table must therefore follow the list: a rule is observed once while it is listed, however often
 * it appears. Compilation goes through all the rules and yields a strategy only if none of them
 * failed.
 */
#include "TradeStrategyDescriptor.h"

#include "TradingCodes.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/UndoManager.h"

#include <algorithm>
#include <utility>

namespace qv::sim {

using expr::FailureActionReportString;
using expr::FailureExplanationString;
using expr::FailureReasonString;
using expr::Table;

namespace {
// These texts are stored in archives, so changing one would make the data saved under it
// unreachable. SignalRulesTableKey is only read, for version 1 archives.
const QString ClassVersionKey = QStringLiteral("ClassVersionKey");
const QString NameKey = QStringLiteral("NameKey");
const QString DescriptionForUserKey = QStringLiteral("DescriptionForUserKey");
const QString NotesKey = QStringLiteral("NotesKey");
const QString SignalRuleDescriptorsKey = QStringLiteral("SignalRuleDescriptorsKey");
const QString SignalRulesTableKey = QStringLiteral("SignalRulesTableKey");

// Raised when a rule does not compile, after the reasons have gone into the failure table; the
// compile loop catches this name and lets others through.
const QString RuleFailure = QStringLiteral("RuleFailure");

namespace Key {
// The property names used for change reports and key access, separate from the archive keys above.
const QString name = QStringLiteral("name");
const QString descriptionForUser = QStringLiteral("descriptionForUser");
const QString notes = QStringLiteral("notes");
}  // namespace Key

[[noreturn]] void ruleFailure()
{
    raise(RuleFailure, QString());
}
}  // namespace

TradeStrategyDescriptor::TradeStrategyDescriptor()
    : name_(QStringLiteral("Untitled Strategy")), descriptionForUser_(QLatin1String("")), notes_(QLatin1String(""))
{
}

TradeStrategyDescriptor::~TradeStrategyDescriptor()
{
    // The observers hold a bare pointer to this strategy, and a rule can outlive it, for example
    // in an undo entry, so they must be taken off here.
    for (const SignalRuleDescriptorPtr& rule : rules_) stopObservingSignalRuleDescriptor(rule);
}

std::shared_ptr<TradeStrategyDescriptor> TradeStrategyDescriptor::create()
{
    // Shared ownership from the start is what lets the undo entries use weak_from_this.
    return std::shared_ptr<TradeStrategyDescriptor>(new TradeStrategyDescriptor());
}

std::shared_ptr<TradeStrategyDescriptor> TradeStrategyDescriptor::copy() const
{
    auto c = create();
    c->name_ = name_;
    c->descriptionForUser_ = descriptionForUser_;
    c->notes_ = notes_;
    c->undoManager_ = undoManager_;
    RuleList rules;
    rules.reserve(rules_.size());
    // The rules are copied, not shared, and set through the setter so that the new strategy
    // observes its own copies. Both strategies use the same undo manager.
    for (const SignalRuleDescriptorPtr& rule : rules_) rules.push_back(rule->copy());
    c->setSignalRuleDescriptors(rules);
    return c;
}

void TradeStrategyDescriptor::setName(const QString& name) { changeProperty(Key::name, name_, name); }
void TradeStrategyDescriptor::setDescriptionForUser(const QString& text)
{
    changeProperty(Key::descriptionForUser, descriptionForUser_, text);
}
void TradeStrategyDescriptor::setNotes(const QString& text) { changeProperty(Key::notes, notes_, text); }

QVariant TradeStrategyDescriptor::valueForKey(const QString& key) const
{
    // The receiver gets its own list but the same rule objects.
    if (key == SignalRuleDescriptorsKeyPath) return QVariant::fromValue(rules_);
    if (key == Key::name) return name_;
    if (key == Key::descriptionForUser) return descriptionForUser_;
    if (key == Key::notes) return notes_;
    raiseInternalInconsistency(QStringLiteral("Unknown key of a strategy descriptor: ") + key);
}

void TradeStrategyDescriptor::setValueForKey(const QString& key, const QVariant& value)
{
    // Writing through the setters gives key access the same change reports as a direct call. A
    // value that is not a rule list converts to an empty one and so clears the rules.
    if (key == SignalRuleDescriptorsKeyPath) setSignalRuleDescriptors(value.value<RuleList>());
    else if (key == Key::name) setName(value.toString());
    else if (key == Key::descriptionForUser) setDescriptionForUser(value.toString());
    else if (key == Key::notes) setNotes(value.toString());
    else raiseInternalInconsistency(QStringLiteral("Unknown key of a strategy descriptor: ") + key);
}

bool TradeStrategyDescriptor::holdsRule(const SignalRuleDescriptorPtr& rule) const
{
    // Compares pointers, so an equal copy of a rule does not count as held.
    return std::find(rules_.begin(), rules_.end(), rule) != rules_.end();
}

// Reports the change to the list's observers around applying it.
void TradeStrategyDescriptor::changeRuleList(RuleListChange change, const std::function<void()>& apply)
{
    // The record is in place before the first report and stays until after the second. It is a
    // stack because an observer may change the list again while being told.
    changes_.push_back(std::move(change));
    // The destructor removes the record even when applying the change or an observer throws.
    struct Pop {
        std::vector<RuleListChange>& changes;
        ~Pop() { changes.pop_back(); }
    } pop{changes_};
    willChangeValueForKey(SignalRuleDescriptorsKeyPath);
    apply();
    didChangeValueForKey(SignalRuleDescriptorsKeyPath);
}

void TradeStrategyDescriptor::setSignalRuleDescriptors(const RuleList& rules)
{
    // The same rule objects in the same order are no change, so nothing is reported.
    if (rules == rules_) return;
    changeRuleList({RuleListChange::Kind::Setting, {}}, [&] {
        // The new list must be in place before the old rules are checked against it. Going from A,
        // B to B, C stops observing A, leaves B alone and starts observing C. No undo is
        // registered here, unlike for insertion and removal.
        const RuleList old = std::exchange(rules_, rules);
        for (const SignalRuleDescriptorPtr& rule : old)
            if (!holdsRule(rule)) stopObservingSignalRuleDescriptor(rule);
        for (const SignalRuleDescriptorPtr& rule : rules_) startObservingSignalRuleDescriptor(rule);
    });
}

const SignalRuleDescriptorPtr& TradeStrategyDescriptor::objectInSignalRuleDescriptorsAtIndex(size_t index) const
{
    if (index >= rules_.size())
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the signal rules of a strategy").arg(index));
    return rules_[index];
}

void TradeStrategyDescriptor::insertObjectInSignalRuleDescriptorsAtIndex(SignalRuleDescriptorPtr rule, size_t index)
{
    // An index equal to the size is allowed and appends. Raising here, before undo and observers
    // are touched, leaves nothing half done.
    if (index > rules_.size())
        raise(ExceptionName::Range, QStringLiteral("Index %1 beyond the signal rules of a strategy").arg(index));
    if (undoManager_) {
        // The weak pointer keeps the undo history from holding the strategy alive; once the
        // strategy is gone the entry does nothing.
        std::weak_ptr<TradeStrategyDescriptor> self = weak_from_this();
        undoManager_->registerUndo([self, index] {
            if (auto d = self.lock()) d->removeObjectFromSignalRuleDescriptorsAtIndex(index);
        });
        // Undoing a deletion also comes through here, and must not rename the action to an
        // insertion.
        if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Insert Signal Rule"));
    }
    // Has to come before the insertion, which moves the pointer away.
    startObservingSignalRuleDescriptor(rule);
    changeRuleList({RuleListChange::Kind::Insertion, {index}}, [&] {
        rules_.insert(rules_.begin() + static_cast<std::ptrdiff_t>(index), std::move(rule));
    });
}

void TradeStrategyDescriptor::removeObjectFromSignalRuleDescriptorsAtIndex(size_t index)
{
    // A copy of the pointer, not a reference into the list, because the rule is still needed after
    // the erase. The call also checks the range before anything changes.
    const SignalRuleDescriptorPtr rule = objectInSignalRuleDescriptorsAtIndex(index);
    if (undoManager_) {
        std::weak_ptr<TradeStrategyDescriptor> self = weak_from_this();
        // The entry owns the rule, so undoing puts back the same object, and older undo entries
        // for edits of that rule still act on it.
        undoManager_->registerUndo([self, rule, index] {
            if (auto d = self.lock()) d->insertObjectInSignalRuleDescriptorsAtIndex(rule, index);
        });
        if (!undoManager_->isUndoing()) undoManager_->setActionName(QStringLiteral("Delete Signal Rule"));
    }
    changeRuleList({RuleListChange::Kind::Removal, {index}}, [&] {
        rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(index));
        // Checked after the erase, so that a rule listed twice stays observed until its last entry
        // goes.
        if (!holdsRule(rule)) stopObservingSignalRuleDescriptor(rule);
    });
}

void TradeStrategyDescriptor::startObservingSignalRuleDescriptor(const SignalRuleDescriptorPtr& rule)
{
    // A second set of observers would register every edit of the rule for undo twice.
    if (!rule || observations_.contains(rule.get())) return;
    std::vector<KeyValueObservable::ObserverId> ids;
    // The rule keeps the observer, so a shared pointer captured in it would make the rule own
    // itself and never be freed.
    std::weak_ptr<SignalRuleDescriptor> weakRule = rule;
    for (const QString& key : SignalRuleDescriptor::observedKeys()) {
        ids.push_back(rule->addObserver(key, [this, weakRule](KeyValueObservable&, const KeyValueObservable::Change& c) {
            if (auto r = weakRule.lock()) handleUndoOfChange(c, r, c.key);
        }));
    }
    // The table is keyed by address, so an entry must go before its rule dies; otherwise a new
    // rule at the same address would be taken as already observed.
    observations_.insert(rule.get(), std::move(ids));
}

void TradeStrategyDescriptor::stopObservingSignalRuleDescriptor(const SignalRuleDescriptorPtr& rule)
{
    if (!rule) return;
    auto it = observations_.find(rule.get());
    if (it == observations_.end()) return;
    for (KeyValueObservable::ObserverId id : it.value()) rule->removeObserver(id);
    observations_.erase(it);
}

void TradeStrategyDescriptor::handleUndoOfChange(const KeyValueObservable::Change& change,
                                                 const SignalRuleDescriptorPtr& rule, const QString& keyPath)
{
    if (!undoManager_) return;
    const QVariant old = change.oldValue;
    // The entry owns the rule and the old value and does not refer to this strategy, so an edit
    // can be undone even after the rule has left the list.
    undoManager_->registerUndo([keyPath, rule, old] { changeKeyPath(keyPath, *rule, old); });
    undoManager_->setActionName(QStringLiteral("Signal Rule Edit"));
}

void TradeStrategyDescriptor::changeKeyPath(const QString& keyPath, KeyValueObservable& object, const QVariant& value)
{
    object.setValueForKey(keyPath, value);
}

// ---- archive ----

void TradeStrategyDescriptor::encodeWithCoder(ArchiveEncoder& coder) const
{
    // Decoding picks the layout by this number: 2 stores the rules as objects, 1 stored them as
    // rows of a table.
    coder.encodeInt(ClassVersionKey, 2);
    coder.encodeObject(NameKey, archivedText(name_));
    coder.encodeObject(DescriptionForUserKey, archivedText(descriptionForUser_));
    coder.encodeObject(NotesKey, archivedText(notes_));
    std::vector<const Archivable*> rules;
    for (const SignalRuleDescriptorPtr& r : rules_) rules.push_back(r.get());
    coder.encodeObjectArray(SignalRuleDescriptorsKey, rules);
}

// Rebuilds a rule from a version 1 table row. Such a row holds a percentage relative to a price,
// where a rule now holds a price expression, so the percentage is rewritten as a factor applied to
// close(-1).
SignalRuleDescriptorPtr TradeStrategyDescriptor::ruleFromVersion1Row(const QVariantMap& row)
{
    auto cell = [&row](const char* column) {
        // A missing column and a null marker both become an invalid variant, which reads as 0 or
        // as a null string, so no column is required.
        const QVariant v = row.value(QString::fromLatin1(column));
        return isNullMarker(v) ? QVariant() : v;
    };
    const int32_t order = cell("order type").toInt();
    const int32_t time = cell("time of day").toInt();
    const int32_t type = cell("transaction type").toInt();
    auto rule = std::make_shared<SignalRuleDescriptor>();
    rule->setOrderType(SignalRuleDescriptor::signalRuleOrderTypeForOrder(order, time));
    rule->setSignalType(SignalRuleDescriptor::signalRuleSignalTypeForSignalType(type));
    rule->setExpressionString(cell("signal expression").toString());
    rule->setCommentString(cell("comment").toString());
    float percentage = cell("relative price percentage").toFloat();
    // For a stop sell and a limit buy the percentage counts downwards: 5 becomes -5, the factor
    // 0.95 and the text "multiply( close(-1), 0.950000 )". For other combinations 5 gives
    // 1.050000.
    if ((order == Order::Stop && type == RuleSignalType::Sell) || (order == Order::Limit && type == RuleSignalType::Buy))
        percentage = -percentage;
    const float factor = static_cast<float>(static_cast<double>(percentage) / 100.0 + 1.0);
    rule->setPriceType(QStringLiteral("Custom..."));
    // Always written with "." whatever the locale, so the parser reads one argument.
    rule->setPriceExpressionString(QStringLiteral("multiply( close(-1), %1 )")
                                       .arg(QString::number(static_cast<double>(factor), 'f', 6)));
    return rule;
}

std::shared_ptr<TradeStrategyDescriptor> TradeStrategyDescriptor::initWithCoder(ArchiveDecoder& coder)
{
    auto d = create();
    // Without a version the texts become null, replacing the defaults that create gave, and there
    // are no rules.
    if (!coder.containsValueForKey(ClassVersionKey)) {
        d->name_ = QString();
        d->descriptionForUser_ = QString();
        d->notes_ = QString();
        return d;
    }
    d->name_ = coder.decodeText(NameKey);
    d->descriptionForUser_ = coder.decodeText(DescriptionForUserKey);
    d->notes_ = coder.decodeText(NotesKey);

    RuleList rules;
    // Any number other than 1 is read as the object layout. In either layout a missing table or
    // list gives a strategy without rules.
    if (coder.decodeInt(ClassVersionKey) == 1) {
        const std::optional<Table> table = coder.decodeValueOfType<Table>(SignalRulesTableKey);
        if (table) {
            for (const Table::Row& row : table->rowsArray()) rules.push_back(ruleFromVersion1Row(row));
        }
    } else {
        const std::optional<QVariantList> list = coder.decodeList(SignalRuleDescriptorsKey);
        if (list) {
            for (const QVariant& v : *list) {
                // Taking the value of a foreign type would quietly give a null rule, so the type
                // is compared first.
                if (v.metaType() != QMetaType::fromType<SignalRuleDescriptorPtr>())
                    coder.wrongType(SignalRuleDescriptorsKey);
                rules.push_back(v.value<SignalRuleDescriptorPtr>());
            }
        }
    }
    // The setter also starts observing the decoded rules, which assigning the member would not.
    d->setSignalRuleDescriptors(rules);
    return d;
}

// ---- compilation ----

std::shared_ptr<TradeStrategy> TradeStrategyDescriptor::createTradeStrategyWithFailureTable(Table& failures) const
{
    const expr::ExpressionFactory& factory = expr::ExpressionFactory::sharedExpressionFactory();
    const OrderTypeFactory orderTypes;
    // The TradeStrategy constructor raises on a null name, which a decoded descriptor can have, so
    // null becomes empty.
    auto strategy = std::make_shared<TradeStrategy>(name_.isNull() ? QString(QLatin1String("")) : name_);
    // A failure is noted rather than returned at once, so one run reports the problems of all
    // rules.
    bool failed = false;

    // Reports the step, parses the text (no text parses as the empty one), runs the type pass and
    // checks the value type; any failure leaves its rows in the table and fails the rule.
    auto parseChecked = [&](const QString& step, const QString& text, bool (expr::Expression::*hasType)() const,
                            const QString& reason, const QString& explanation) {
        // The step's row goes in first, so the failure rows that follow can be read as belonging
        // to it. Steps that succeed leave their row too; a filled table does not mean failure, a
        // null result does.
        failures.addRowWithDictionary({{FailureActionReportString, step}});
        const expr::ExpressionPtr e =
            factory.createExpressionFromString(text.isNull() ? QString(QLatin1String("")) : text, failures);
        if (!e || !e->validateExpressionTreeTypesWithFailureTable(failures)) ruleFailure();
        // The check is passed in as a pointer to a member function, so the same steps serve the
        // boolean signal and the floating point price.
        if (!((*e).*hasType)()) {
            failures.addRowWithDictionary({{FailureReasonString, reason}, {FailureExplanationString, explanation}});
            ruleFailure();
        }
        return e;
    };

    for (size_t i = 0; i < rules_.size(); ++i) {
        const SignalRuleDescriptor& rule = *rules_[i];
        failures.addRowWithDictionary({{FailureActionReportString, QStringLiteral("Processing rule %1 ...").arg(i + 1)}});
        try {
            // A failure here ends this rule, so its price expression is not examined until the
            // signal expression is right.
            const expr::ExpressionPtr signal = parseChecked(
                QStringLiteral("Processing signal expression ..."), rule.expressionString(), &expr::Expression::hasBooleanValue,
                QStringLiteral("Signal rule was not boolean"),
                QStringLiteral("A signal rule must have a boolean type. It must resolve either to 'true' or 'false'. If "
                               "it is 'true', the signal will be generated, and if 'false', the signal will not be "
                               "generated."));
            // The descriptor's single order type carries both the order and the time of trade, so
            // it is split into two codes.
            const int32_t order = SignalRuleDescriptor::orderForSignalRuleOrderType(rule.orderType());
            const int32_t time = SignalRuleDescriptor::timeOfTradeForSignalRuleOrderType(rule.orderType());
            const int32_t type = SignalRuleDescriptor::signalTypeForSignalRuleSignalType(rule.signalType());

            std::unique_ptr<OrderType> orderType;
            // A hold places no order: its price text is not parsed, errors in it do not matter,
            // and the rule is made with a null order type.
            if (type != RuleSignalType::Hold) {
                const expr::ExpressionPtr price = parseChecked(
                    QStringLiteral("Processing order price expression ..."), rule.priceExpressionString(),
                    &expr::Expression::hasFloatValue, QStringLiteral("Price expression has no floating point value"),
                    QStringLiteral("A price expression must have a floating point value. It must evaluate to a decimal "
                                   "number such as 5.50, which corresponds to a price. The value of the price "
                                   "expression is the price at which the order will be placed."));
                orderType = orderTypes.orderType(order, time, price, type == RuleSignalType::Buy);
            }
            std::unique_ptr<SignalRule> signalRule =
                SignalRuleFactory::signalRuleForType(type, signal, std::move(orderType));
            QV_ASSERT(signalRule != nullptr, QStringLiteral("Signal rule was nil."));
            // Rules are added in the descriptor's order, which decides which of them is asked
            // first each day.
            strategy->addSignalRule(std::move(signalRule));
        } catch (const Exception& e) {
            // Only RuleFailure means that the reasons are already in the table; any other
            // exception goes on to the caller.
            if (e.name() != RuleFailure) throw;
            failed = true;
        }
    }
    // A strategy short of a rule would give other signals than the one described, so a partial one
    // is dropped.
    return failed ? nullptr : strategy;
}

}  // namespace qv::sim

