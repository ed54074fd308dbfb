/*
 * Declares a result that keeps nothing between days: each day's date replaces the last, and a run
 * starts with the null marker.
 */
#pragma once

#include "ResultAccumulator.h"

namespace qv::sim {

// The date of the simulated day.
class DateResultAccumulator final : public ResultAccumulatorOf<DateResultAccumulator> {
public:
    using ResultAccumulatorOf::ResultAccumulatorOf;
    static const ResultAccumulatorClass& staticClass();

    void simulationWillBegin(const Notification& notification) override;
    void dayDidEnd(const Notification& notification) override;
};

}  // namespace qv::sim
