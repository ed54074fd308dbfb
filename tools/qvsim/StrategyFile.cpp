/*
 * Turns a JSON strategy file into rule descriptors, trading specifications and an initial
 * investment. readStrategyFile parses the whole file, builds each strategy with ruleFrom for its
 * rules, then lays the file's specifications over the defaults. A root, strategy or rule that is
 * not an object ends the reading with a message in error, while absent keys leave defaults or
 * empty lists. Expressions are only stored as text here, not compiled.
 */
#include "StrategyFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv::tools {

namespace {
// Rule fields are set in the order a stored rule is read, the price type last, and only those the
// file names.
sim::SignalRuleDescriptorPtr ruleFrom(const QJsonObject& o)
{
    auto rule = std::make_shared<sim::SignalRuleDescriptor>();
    // Calls the given setter only for a JSON string; a missing key, a number or a null leaves the
    // descriptor's own default in place.
    auto text = [&o](const char* key, void (sim::SignalRuleDescriptor::*set)(const QString&), sim::SignalRuleDescriptor& r) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString()) (r.*set)(v.toString());
    };
    text("signalType", &sim::SignalRuleDescriptor::setSignalType, *rule);
    text("orderType", &sim::SignalRuleDescriptor::setOrderType, *rule);
    text("expressionString", &sim::SignalRuleDescriptor::setExpressionString, *rule);
    text("commentString", &sim::SignalRuleDescriptor::setCommentString, *rule);
    text("priceExpressionString", &sim::SignalRuleDescriptor::setPriceExpressionString, *rule);
    text("priceType", &sim::SignalRuleDescriptor::setPriceType, *rule);
    return rule;
}
}  // namespace

std::optional<StrategyFile> readStrategyFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull() || !doc.isObject()) {
        error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    StrategyFile result;
    // toArray gives an empty array for a missing or differently typed value, so a file without
    // strategies still loads, with an empty list.
    for (const QJsonValue& s : root.value(QLatin1String("strategies")).toArray()) {
        if (!s.isObject()) {
            error = QStringLiteral("a strategy is not a JSON object");
            return std::nullopt;
        }
        const QJsonObject so = s.toObject();
        auto descriptor = sim::TradeStrategyDescriptor::create();
        // An absent name keeps the one the new descriptor came with; a name that is present but
        // not a string becomes empty.
        if (so.contains(QLatin1String("name"))) descriptor->setName(so.value(QLatin1String("name")).toString());
        sim::TradeStrategyDescriptor::RuleList rules;
        for (const QJsonValue& r : so.value(QLatin1String("rules")).toArray()) {
            // One bad rule rejects the whole file: the strategies read so far live in the local
            // result and are dropped with it.
            if (!r.isObject()) {
                error = QStringLiteral("a rule is not a JSON object");
                return std::nullopt;
            }
            rules.push_back(ruleFrom(r.toObject()));
        }
        descriptor->setSignalRuleDescriptors(rules);
        result.strategies.push_back(std::move(descriptor));
    }
    const QJsonObject specs = root.value(QLatin1String("tradingSpecs")).toObject();
    // Accepts JSON numbers only, narrowed to float. A quoted "9.95" is a string and yields the
    // fallback.
    auto number = [&specs](const char* key, float fallback) {
        const QJsonValue v = specs.value(QLatin1String(key));
        return v.isDouble() ? static_cast<float>(v.toDouble()) : fallback;
    };
    auto flag = [&specs](const char* key, bool fallback) {
        const QJsonValue v = specs.value(QLatin1String(key));
        return v.isBool() ? v.toBool() : fallback;
    };
    sim::TradingSpecs& t = result.tradingSpecs;
    // Each fallback is the current value of the default-constructed specifications. With only
    // "commission": 9.95 in the file, the commission changes and the other four setters write back
    // what was already there.
    t.setCommission(number("commission", t.commission()));
    t.setMaximumSinglePurchase(number("maximumSinglePurchase", t.maximumSinglePurchase()));
    t.setIsMaxPurchaseLimit(flag("isMaxPurchaseLimit", t.isMaxPurchaseLimit()));
    t.setMinimumSinglePurchase(number("minimumSinglePurchase", t.minimumSinglePurchase()));
    t.setIsMinPurchaseLimit(flag("isMinPurchaseLimit", t.isMinPurchaseLimit()));
    // Becomes 0 when the key is missing or not a number.
    result.initialInvestment = static_cast<float>(root.value(QLatin1String("initialInvestment")).toDouble(0.0));
    return result;
}

}  // namespace qv::tools
