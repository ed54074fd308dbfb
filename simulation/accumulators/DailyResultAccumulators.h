#pragma once

#include "ResultAccumulator.h"
#include "expressions/ExpressionConstants.h"
#include "foundation/Archivable.h"
#include "marketdata/PriceDataEntry.h"

namespace qv::sim {

// One price of the simulated day's entry; the null marker before the first day.
template <float marketdata::PriceDataEntry::*Price>
class PriceResultAccumulator : public ResultAccumulator {
public:
    void simulationWillBegin(const Notification&) override
    {
        setLatestResult(nullMarker());
        storeLatestResultIfNecessary();
    }
    void dayDidEnd(const Notification& notification) override
    {
        const SimulationUserInfo& info = dayData(notification);
        setLatestFloat(info.priceDataSet->dataEntryAtIndex(static_cast<size_t>(*info.dayIndex)).*Price);
        storeLatestResultIfNecessary();
    }

protected:
    using ResultAccumulator::ResultAccumulator;
};

// The largest fall (Loss) or rise of the account value from one close to the next, in per cent of
// the earlier close; 0 when there is none. A close worth less than FLOAT_PRECISION is no base.
template <bool Loss>
class DayChangeResultAccumulator : public ResultAccumulator {
public:
    void simulationWillBegin(const Notification& notification) override
    {
        latestTotalValue_ = startingBalance(notification);
        setLatestFloat(0.0f);
        storeLatestResultIfNecessary();
    }
    void dayDidEnd(const Notification& notification) override
    {
        const float value = dayData(notification).accountValueAtClose();
        if (latestTotalValue_ >= expr::FLOAT_PRECISION) {
            // The difference and the quotient in single precision, the per cent in double.
            const double change = static_cast<double>((value - latestTotalValue_) / latestTotalValue_) * 100.0;
            const double candidate = Loss ? -change : change;
            const double latest = latestFloat();
            setLatestFloat(static_cast<float>(candidate > latest ? candidate : latest));
        }
        latestTotalValue_ = value;
        storeLatestResultIfNecessary();
    }

protected:
    using ResultAccumulator::ResultAccumulator;

private:
    float latestTotalValue_ = 0.0f;  // the account value at the previous close
};

// The largest fall (Loss) or rise of the account value over a run of falling (rising) closes, in
// per cent of the value the run started from. A close without change ends a run of either kind.
template <bool Loss>
class ContinuousChangeResultAccumulator : public ResultAccumulator {
public:
    void simulationWillBegin(const Notification& notification) override
    {
        latestTotalValue_ = valueAtStartOfRun_ = startingBalance(notification);
        setLatestFloat(0.0f);
        storeLatestResultIfNecessary();
    }
    void dayDidEnd(const Notification& notification) override
    {
        const float value = dayData(notification).accountValueAtClose();
        const float change = value - latestTotalValue_;
        if (Loss ? change >= 0.0f : change <= 0.0f) {
            valueAtStartOfRun_ = value;  // a run in this direction can only start here
        } else if (valueAtStartOfRun_ >= expr::FLOAT_PRECISION) {
            const float difference = Loss ? valueAtStartOfRun_ - value : value - valueAtStartOfRun_;
            const double percentage = static_cast<double>(difference / valueAtStartOfRun_) * 100.0;
            const double latest = latestFloat();
            setLatestFloat(static_cast<float>(percentage > latest ? percentage : latest));
        }
        latestTotalValue_ = value;
        storeLatestResultIfNecessary();
    }

protected:
    using ResultAccumulator::ResultAccumulator;

private:
    float valueAtStartOfRun_ = 0.0f;  // where the current run started
    float latestTotalValue_ = 0.0f;   // the account value at the previous close
};

}  // namespace qv::sim
