#pragma once

#include "foundation/Archivable.h"
#include "foundation/KeyValueObserving.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace qv {
class ArchiveDecoder;
}

namespace qv::sim {

// One signal rule as the user edits it and the document stores it: six texts, three of them
// chosen from fixed lists. Every setter notifies key-value observers.
class SignalRuleDescriptor : public Archivable, public KeyValueObservable {
public:
    // "Buy", "Market Open", empty expression and comment, "Previous close price" ("close(-1)").
    SignalRuleDescriptor();
    // A deep copy, fields set in the order signal type, order type, expression, comment, price
    // expression and price type, so a listed price type always brings its own expression text.
    std::shared_ptr<SignalRuleDescriptor> copy() const;

    const QString& signalType() const { return signalType_; }
    void setSignalType(const QString& text);
    const QString& orderType() const { return orderType_; }
    void setOrderType(const QString& text);
    const QString& expressionString() const { return expressionString_; }
    void setExpressionString(const QString& text);
    const QString& commentString() const { return commentString_; }
    void setCommentString(const QString& text);
    const QString& priceType() const { return priceType_; }
    // Unless the text is "Custom...", also sets the price expression text of the price type.
    void setPriceType(const QString& text);
    const QString& priceExpressionString() const { return priceExpressionString_; }
    void setPriceExpressionString(const QString& text);

    bool priceTypeIsCustom() const;
    bool orderTypeHasPrice() const;

    static const QStringList& signalTypes();
    static const QStringList& orderTypes();
    static const QStringList& priceTypes();

    static QString signalRuleSignalTypeForSignalType(int32_t code);
    static int32_t signalTypeForSignalRuleSignalType(const QString& text);
    static QString signalRuleOrderTypeForOrder(int32_t order, int32_t timeOfTrade);
    static int32_t timeOfTradeForSignalRuleOrderType(const QString& text);
    static int32_t orderForSignalRuleOrderType(const QString& text);

    // Key-value coding of the six texts and the two derived flags.
    QVariant valueForKey(const QString& key) const override;
    void setValueForKey(const QString& key, const QVariant& value) override;
    static const QStringList& observedKeys();

    bool sameContent(const SignalRuleDescriptor& other) const;

    static inline const QString ClassName = QStringLiteral("SignalRuleDescriptor");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // Reads only a keyed archive with a class version; any other gives six empty fields.
    static std::shared_ptr<SignalRuleDescriptor> initWithCoder(ArchiveDecoder& coder);

protected:
    QStringList keysDerivedFromKey(const QString& key) const override;

private:
    struct Empty {};
    explicit SignalRuleDescriptor(Empty) {}

    QString signalType_;
    QString orderType_;
    QString expressionString_;
    QString commentString_;
    QString priceType_;
    QString priceExpressionString_;
};

using SignalRuleDescriptorPtr = std::shared_ptr<SignalRuleDescriptor>;

}  // namespace qv::sim
