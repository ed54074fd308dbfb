#pragma once

#include "foundation/Archivable.h"

namespace qv {
class ArchiveDecoder;
}

namespace qv::sim {

// Trading costs and purchase limits of a document. A new one has no commission and a maximum of
// 0 that applies, so it leaves no cash for a purchase until the user sets a maximum.
class TradingSpecs : public Archivable {
public:
    float commission() const { return commission_; }
    void setCommission(float v) { commission_ = v; }
    float maximumSinglePurchase() const { return maximumSinglePurchase_; }
    void setMaximumSinglePurchase(float v) { maximumSinglePurchase_ = v; }
    float minimumSinglePurchase() const { return minimumSinglePurchase_; }
    void setMinimumSinglePurchase(float v) { minimumSinglePurchase_ = v; }
    bool isMaxPurchaseLimit() const { return isMaxPurchaseLimit_; }
    void setIsMaxPurchaseLimit(bool on) { isMaxPurchaseLimit_ = on; }
    bool isMinPurchaseLimit() const { return isMinPurchaseLimit_; }
    void setIsMinPurchaseLimit(bool on) { isMinPurchaseLimit_ = on; }

    bool operator==(const TradingSpecs& o) const
    {
        return commission_ == o.commission_ && maximumSinglePurchase_ == o.maximumSinglePurchase_ &&
               minimumSinglePurchase_ == o.minimumSinglePurchase_ && isMaxPurchaseLimit_ == o.isMaxPurchaseLimit_ &&
               isMinPurchaseLimit_ == o.isMinPurchaseLimit_;
    }

    static inline const QString ClassName = QStringLiteral("TradingSpecs");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // Reads the keyed form, or the older five values without keys when there is no class version.
    static TradingSpecs initWithCoder(ArchiveDecoder& coder);

private:
    float commission_ = 0.0f;
    float maximumSinglePurchase_ = 0.0f;
    float minimumSinglePurchase_ = 0.0f;
    bool isMaxPurchaseLimit_ = true;
    bool isMinPurchaseLimit_ = true;
};

}  // namespace qv::sim
