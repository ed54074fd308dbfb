#pragma once

#include "SignalRuleDescriptor.h"
#include "TradeStrategy.h"
#include "foundation/Archivable.h"
#include "foundation/KeyValueObserving.h"
#include "foundation/UndoManager.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qv {
class ArchiveDecoder;
}  // namespace qv

namespace qv::expr {
class Table;
}

namespace qv::sim {

// A strategy as the user edits it and the document stores it. Every insertion, deletion and edit
// of its rules is registered with the undo manager it is given.
class TradeStrategyDescriptor : public Archivable,
                                public KeyValueObservable,
                                public std::enable_shared_from_this<TradeStrategyDescriptor> {
public:
    using RuleList = std::vector<SignalRuleDescriptorPtr>;

    // "Untitled Strategy", empty description and notes, no rules, no undo manager.
    static std::shared_ptr<TradeStrategyDescriptor> create();
    ~TradeStrategyDescriptor() override;
    // A deep copy: the texts, the same undo manager and a copy of every rule in order.
    std::shared_ptr<TradeStrategyDescriptor> copy() const;

    const QString& name() const { return name_; }
    void setName(const QString& name);
    const QString& descriptionForUser() const { return descriptionForUser_; }
    void setDescriptionForUser(const QString& text);
    const QString& notes() const { return notes_; }
    void setNotes(const QString& text);
    UndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(UndoManager* undoManager) { undoManager_ = undoManager; }

    // The rules as an observable to-many property: observers of SignalRuleDescriptorsKeyPath hear
    // of every setting, insertion and removal (those of undo and redo included), with the whole
    // list before and after as the old and new values; while they are told, ruleListChange()
    // says which kind of change it is and at which places.
    struct RuleListChange {
        enum class Kind { Setting, Insertion, Removal };
        Kind kind = Kind::Setting;
        std::vector<size_t> indexes;  // the places inserted or removed; none for a setting
    };
    static inline const QString SignalRuleDescriptorsKeyPath = QStringLiteral("signalRuleDescriptors");
    // The change being reported, or nothing outside a report.
    const RuleListChange* ruleListChange() const { return changes_.empty() ? nullptr : &changes_.back(); }

    const RuleList& signalRuleDescriptors() const { return rules_; }
    void setSignalRuleDescriptors(const RuleList& rules);
    size_t countOfSignalRuleDescriptors() const { return rules_.size(); }
    size_t numberOfSignalRules() const { return rules_.size(); }
    const SignalRuleDescriptorPtr& objectInSignalRuleDescriptorsAtIndex(size_t index) const;
    void insertObjectInSignalRuleDescriptorsAtIndex(SignalRuleDescriptorPtr rule, size_t index);
    void removeObjectFromSignalRuleDescriptorsAtIndex(size_t index);

    void startObservingSignalRuleDescriptor(const SignalRuleDescriptorPtr& rule);
    void stopObservingSignalRuleDescriptor(const SignalRuleDescriptorPtr& rule);
    // A rule is observed once, however often it appears, for as long as one of its places remains.
    // Registers the inverse of an observed rule edit.
    void handleUndoOfChange(const KeyValueObservable::Change& change, const SignalRuleDescriptorPtr& rule,
                            const QString& keyPath);
    static void changeKeyPath(const QString& keyPath, KeyValueObservable& object, const QVariant& value);

    // The runnable strategy, or nothing when a rule fails; every problem is a row of the table.
    std::shared_ptr<TradeStrategy> createTradeStrategyWithFailureTable(expr::Table& failureTable) const;

    QVariant valueForKey(const QString& key) const override;
    void setValueForKey(const QString& key, const QVariant& value) override;

    static inline const QString ClassName = QStringLiteral("TradeStrategyDescriptor");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // Reads version 2, and converts version 1 with its rule table.
    static std::shared_ptr<TradeStrategyDescriptor> initWithCoder(ArchiveDecoder& coder);

private:
    TradeStrategyDescriptor();
    static SignalRuleDescriptorPtr ruleFromVersion1Row(const QVariantMap& row);
    bool holdsRule(const SignalRuleDescriptorPtr& rule) const;
    void changeRuleList(RuleListChange change, const std::function<void()>& apply);

    QString name_;
    QString descriptionForUser_;
    QString notes_;
    RuleList rules_;
    QPointer<UndoManager> undoManager_;
    QHash<const SignalRuleDescriptor*, std::vector<KeyValueObservable::ObserverId>> observations_;
    std::vector<RuleListChange> changes_;  // the changes being reported, innermost last
};

using TradeStrategyDescriptorPtr = std::shared_ptr<TradeStrategyDescriptor>;

}  // namespace qv::sim
