/*
 * Saves the commission and purchase limits to an archive and restores them. Encoding writes each
 * value under its own key together with a class version. Decoding looks for that version to choose
 * between keyed values and a plain sequence without keys.
 */
#include "TradingSpecs.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

namespace qv::sim {

namespace {
// These texts are part of the saved form: with one changed, a value stored under the old text
// would no longer be found.
const QString ClassVersionKey = QStringLiteral("ClassVersionKey");
const QString CommissionKey = QStringLiteral("CommissionKey");
const QString MinimumSinglePurchaseKey = QStringLiteral("MinimumSinglePurchaseKey");
const QString MaximumSinglePurchaseKey = QStringLiteral("MaximumSinglePurchaseKey");
const QString IsMaxPurchaseLimitKey = QStringLiteral("IsMaxPurchaseLimitKey");
const QString IsMinPurchaseLimitKey = QStringLiteral("IsMinPurchaseLimitKey");
}  // namespace

void TradingSpecs::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeInt(ClassVersionKey, 1);
    coder.encodeFloat(CommissionKey, commission_);
    coder.encodeFloat(MinimumSinglePurchaseKey, minimumSinglePurchase_);
    coder.encodeFloat(MaximumSinglePurchaseKey, maximumSinglePurchase_);
    coder.encodeBool(IsMaxPurchaseLimitKey, isMaxPurchaseLimit_);
    coder.encodeBool(IsMinPurchaseLimitKey, isMinPurchaseLimit_);
}

TradingSpecs TradingSpecs::initWithCoder(ArchiveDecoder& coder)
{
    TradingSpecs specs;
    // Only the presence of the version matters; its number is not read.
    if (coder.containsValueForKey(ClassVersionKey)) {
        specs.commission_ = coder.decodeFloat(CommissionKey);
        specs.minimumSinglePurchase_ = coder.decodeFloat(MinimumSinglePurchaseKey);
        specs.maximumSinglePurchase_ = coder.decodeFloat(MaximumSinglePurchaseKey);
        specs.isMaxPurchaseLimit_ = coder.decodeBool(IsMaxPurchaseLimitKey);
        specs.isMinPurchaseLimit_ = coder.decodeBool(IsMinPurchaseLimitKey);
    } else {
        // Unkeyed values are told apart by position alone, so these reads must keep their order.
        // The two flags come as integers, anything but 0 meaning true.
        specs.commission_ = coder.decodeUnkeyedFloat();
        specs.minimumSinglePurchase_ = coder.decodeUnkeyedFloat();
        specs.maximumSinglePurchase_ = coder.decodeUnkeyedFloat();
        specs.isMaxPurchaseLimit_ = coder.decodeUnkeyedInt() != 0;
        specs.isMinPurchaseLimit_ = coder.decodeUnkeyedInt() != 0;
    }
    return specs;
}

}  // namespace qv::sim
