/*
 * Checks the positions that a discretizer finds for ticks, given a float range, a wished count and
 * whether round numbers are wanted. A table of ranges is run through rules that hold for round
 * ticks in general: a count near the wish, a round step, rising order, no position outside the
 * range and none left out. Further tests pin exact lists for simple ranges, the answers to
 * degenerate requests and the even spacing used without round numbers.
 */
#include "plotting/NRTFloatRangeDiscretizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace qv::plotting;

namespace {

// A range is a start and a length. The length may be negative, in which case the range runs down
// from its start.
struct RoundCase {
    float location, length;
    int desired;
};

class RoundTicks : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTicks, AreRoundAscendingInsideTheRangeAndAboutAsManyAsDesired)
{
    const RoundCase c = GetParam();
    const NRTFloatRangeDiscretizer discretizer(NRTMakeFloatRange(c.location, c.length), c.desired, true);
    const QList<float> points = discretizer.discretePoints();
    // The ends are worked out in double, so that the bounds do not suffer from float rounding.
    // Ordering them serves negative lengths: 100 with -40 gives 60 to 100.
    const double low = std::min(double(c.location), double(c.location) + c.length);
    const double high = std::max(double(c.location), double(c.location) + c.length);

    ASSERT_FALSE(points.isEmpty());
    // The halving is a whole-number division. A wish of 5 allows 2 to 11 points and a wish of 1
    // allows up to 3.
    EXPECT_GE(points.size(), c.desired / 2);
    EXPECT_LE(points.size(), 2 * c.desired + 1);

    const double step = discretizer.roundStep();
    ASSERT_GT(step, 0.0);
    // Divides the step by its power of ten: 25 has the logarithm 1.398, so it is divided by 10 and
    // leaves 2.5. The small addition keeps a step such as 0.001 from falling to the next lower
    // power, and so to a mantissa of 10, when its logarithm comes out a hair too small.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 2.5) < 1e-9 ||
                std::abs(mantissa - 5) < 1e-9)
        << "step " << step;

    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(points[i - 1], points[i]);
        }
        EXPECT_GE(double(points[i]), low);
        EXPECT_LE(double(points[i]), high);
        const double multiple = points[i] / step;
        // The points are floats, so their rounding error, counted in steps, grows with their
        // distance from zero. The tolerance grows along with it.
        EXPECT_NEAR(multiple, std::round(multiple), 1e-3 * std::max(1.0, std::abs(multiple))) << points[i];
    }
    // No round position of the step is left out between the first and the last.
    if (points.size() >= 2) {
        // For 0, 25, 50, 75, 100 the distance is four steps for five points; a gap would make it
        // larger than the count allows.
        EXPECT_NEAR((points.last() - points.first()) / step, points.size() - 1, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RoundTicks,
                         testing::Values(RoundCase{0, 100, 5}, RoundCase{0, 1, 10}, RoundCase{-10, 8, 5},
                                         RoundCase{0.001f, 0.0005f, 4}, RoundCase{1e7f, 3e6f, 6},
                                         RoundCase{0, 2e6f, 7}, RoundCase{-1e-7f, 5e-7f, 5},
                                         RoundCase{17.3f, 0.02f, 3}, RoundCase{0, 1, 1}, RoundCase{42, 13.7f, 7},
                                         RoundCase{-3e38f, 3.3e38f, 5},
                                         RoundCase{100, -40, 6}));

// One more wished tick turns the step from 25 to 20. The last range ends at 1.25, so with a step
// of 0.5 its ticks stop at 1.
TEST(RoundTicks, FallOnTheRoundNumbersAPersonWouldPick)
{
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, 100), 5, true).discretePoints(),
              (QList<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, 100), 6, true).discretePoints(),
              (QList<float>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(-1, 2.25f), 6, true).discretePoints(),
              (QList<float>{-1, -0.5f, 0, 0.5f, 1}));
}

TEST(Ticks, OfDegenerateRequests)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A range of length 0 is its one coordinate; nothing comes of no wish or no finite range.
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(3, 0), 5, true).discretePoints(), QList<float>{3});
    EXPECT_TRUE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, 1), 0, true).discretePoints().isEmpty());
    EXPECT_TRUE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, 1), -4, false).discretePoints().isEmpty());
    EXPECT_TRUE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(nan, 1), 5, true).discretePoints().isEmpty());
    EXPECT_TRUE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, inf), 5, true).discretePoints().isEmpty());
    // Both numbers are finite, but the end at 6e38 lies beyond the largest float, about 3.4e38.
    EXPECT_TRUE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(3e38f, 3e38f), 5, true).discretePoints().isEmpty());
    // Far from zero the steps are too fine for floats: still a few ascending positions, soon.
    const QList<float> far = NRTFloatRangeDiscretizer(NRTMakeFloatRange(1e30f, 2e23f), 4, true).discretePoints();
    // Floats near 1e30 lie about 7.6e22 apart, so the length of 2e23 spans fewer than three of
    // them although four ticks are wished.
    EXPECT_FALSE(far.isEmpty());
    EXPECT_TRUE(std::is_sorted(far.begin(), far.end()));
    // An absurd wish is held to a count an axis can show.
    EXPECT_LE(NRTFloatRangeDiscretizer(NRTMakeFloatRange(0, 1), 1 << 30, true).discretePoints().size(), 20001);
}

TEST(Ticks, WithoutRoundNumbersAreEvenlySpacedFromEndToEnd)
{
    // The second number is a length, so the range is 1 to 3 and five points leave four gaps of
    // 0.5. A single point has no gap and sits at the start.
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(1, 2), 5, false).discretePoints(),
              (QList<float>{1, 1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(NRTFloatRangeDiscretizer(NRTMakeFloatRange(1, 2), 1, false).discretePoints(), QList<float>{1});
}

}  // namespace
