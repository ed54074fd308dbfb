#pragma once

#include "NRTFloatRange.h"

#include <QList>

namespace qv::plotting {

// Tick positions for a range. With round numbers only, the positions are the multiples of one
// round step (1, 2, 2.5 or 5 times a power of ten) that lie inside the range, the step chosen so
// that their number comes nearest the desired one; otherwise the desired number of evenly spaced
// positions from the low end to the high end. Always ascending and inside the range; a range of
// length 0 gives its one coordinate, and no positions come of a desired number below 1 or of a
// range that is not finite.
class NRTFloatRangeDiscretizer {
public:
    NRTFloatRangeDiscretizer(NRTFloatRange range, int desiredNumberOfPoints, bool useOnlyRoundNumbers);

    QList<float> discretePoints() const;

    // The step between the round positions (0 when there is none).
    double roundStep() const;

private:
    NRTFloatRange range_;
    int desiredNumberOfPoints_;
    bool useOnlyRoundNumbers_;
};

}  // namespace qv::plotting
