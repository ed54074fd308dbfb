/*
 * Computes ascending axis positions for a range, either evenly spaced or at multiples of a round
 * step. The range is first turned into ordered double bounds, which both public methods check
 * before any division or logarithm. For round positions a step is picked by counting how many
 * multiples of each candidate fall inside, then those multiples are generated. Arithmetic stays in
 * double, and positions become float only as they are appended.
 */
#include "NRTFloatRangeDiscretizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv::plotting {

namespace {

// Far more positions than any axis can show; keeps an absurd request from exhausting memory.
constexpr int MaximumPoints = 10000;

struct Bounds {
    double low = 0.0;
    double high = 0.0;
};

bool boundsOf(NRTFloatRange range, Bounds& bounds)
{
    // A negative length is accepted: location 10 with length -4 gives the bounds 6 and 10. The far
    // end is also tested as a float, since the positions are handed out as floats. On false the
    // bounds are left unchanged.
    if (!std::isfinite(range.location) || !std::isfinite(range.length)) return false;
    const double a = range.location;
    const double b = a + double(range.length);
    if (!std::isfinite(float(b))) return false;
    bounds = {std::min(a, b), std::max(a, b)};
    return true;
}

// The first and last multiple of the step inside the bounds, tolerating the rounding of the
// division.
std::pair<double, double> multiplesInside(const Bounds& bounds, double step)
{
    // Measured in steps, not in coordinates. In doubles 0.3 / 0.1 comes out just below 3, and a
    // bare floor would lose that last multiple.
    constexpr double tolerance = 1e-9;
    return {std::ceil(bounds.low / step - tolerance), std::floor(bounds.high / step + tolerance)};
}

double countOfMultiples(const Bounds& bounds, double step)
{
    const auto [first, last] = multiplesInside(bounds, step);
    return last >= first ? last - first + 1 : 0;
}

double chooseRoundStep(const Bounds& bounds, int desired)
{
    // The desired number of points has one gap fewer. For 0 to 10 and 5 points this is 2.5, and
    // the step 2.5 wins with exactly 5 multiples, while 2 gives 6 and 5 gives 3.
    const double raw = (bounds.high - bounds.low) / std::max(1, desired - 1);
    const int exponent = int(std::floor(std::log10(raw)));
    double best = 0.0;
    double bestDistance = 0.0;
    // The neighbouring powers of ten are tried too, because the count depends on where the
    // multiples fall in the range.
    for (int e = exponent - 1; e <= exponent + 1; ++e) {
        for (double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * std::pow(10.0, e);
            if (!std::isfinite(step) || step <= 0.0) continue;
            const double count = countOfMultiples(bounds, step);
            if (count < 1) continue;
            const double distance = std::abs(count - desired);
            // Among equally near counts the larger step wins: fewer, rounder labels.
            if (best == 0.0 || distance < bestDistance || (distance == bestDistance && step > best)) {
                best = step;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void appendAscending(QList<float>& points, double value, const Bounds& bounds)
{
    // The tolerance can admit a multiple just outside the bounds; clamping brings it back to the
    // end.
    const float point = float(std::clamp(value, bounds.low, bounds.high));
    // Neighbouring doubles can round to the same float, so fewer points than asked may result: 5
    // points from 16777216 to 16777218 leave only the two ends.
    if (points.isEmpty() || point > points.last()) points.append(point);
}

}  // namespace

// Only the upper end is limited here; a number below 1 is stored as it is and turned away by both
// methods.
NRTFloatRangeDiscretizer::NRTFloatRangeDiscretizer(NRTFloatRange range, int desiredNumberOfPoints,
                                                   bool useOnlyRoundNumbers)
    : range_(range),
      desiredNumberOfPoints_(std::min(desiredNumberOfPoints, MaximumPoints)),
      useOnlyRoundNumbers_(useOnlyRoundNumbers)
{
}

double NRTFloatRangeDiscretizer::roundStep() const
{
    Bounds bounds;
    if (desiredNumberOfPoints_ < 1 || !boundsOf(range_, bounds) || bounds.high == bounds.low) return 0.0;
    return chooseRoundStep(bounds, desiredNumberOfPoints_);
}

QList<float> NRTFloatRangeDiscretizer::discretePoints() const
{
    QList<float> points;
    Bounds bounds;
    if (desiredNumberOfPoints_ < 1 || !boundsOf(range_, bounds)) return points;
    if (bounds.high == bounds.low) {
        points.append(float(bounds.low));
        return points;
    }
    if (!useOnlyRoundNumbers_) {
        const int count = desiredNumberOfPoints_;
        if (count == 1) {
            points.append(float(bounds.low));
            return points;
        }
        // The last point takes the high bound itself, so rounding in i * spacing cannot make it
        // miss the end.
        const double spacing = (bounds.high - bounds.low) / (count - 1);
        for (int i = 0; i < count; ++i)
            appendAscending(points, i + 1 == count ? bounds.high : bounds.low + i * spacing, bounds);
        return points;
    }
    const double step = chooseRoundStep(bounds, desiredNumberOfPoints_);
    if (step <= 0.0) return points;
    const auto [first, last] = multiplesInside(bounds, step);
    // Counted, not stepped: far from zero the multiples' numbers may be too large to step by one.
    const int count = int(std::min(last - first + 1, double(MaximumPoints)));
    for (int k = 0; k < count; ++k) {
        double value = (first + k) * step;
        if (std::abs(value) < step * 1e-9) value = 0.0;
        appendAscending(points, value, bounds);
    }
    return points;
}

}  // namespace qv::plotting
