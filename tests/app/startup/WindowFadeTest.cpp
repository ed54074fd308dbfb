/*
 * Checks the opacity curve of a window fade as plain arithmetic, then steps whole fades by hand.
 * The clock is replaced with one the test sets, and updateFadeAlphaValue() is called directly, so
 * no test waits for a timer to fire. Opacity follows from the time remaining, not from a count of
 * frames.
 */
#include "app/NSWindowExtensions.h"
#include "foundation/CalendarDate.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {
// Fixes "now" at a moment the test moves.
class ManualClock {
public:
    ManualClock() : start_(QDateTime(QDate(2024, 3, 1), QTime(9, 0), QTimeZone::utc()))
    {
        // The source captures this object, so it must be removed before the object dies; the
        // destructor does so by restoring the previous one.
        previous_ = Clock::setSource([this] { return start_.addMSecs(elapsed_); });
    }
    ~ManualClock() { Clock::setSource(previous_); }
    void setElapsed(qint64 milliseconds) { elapsed_ = milliseconds; }

private:
    QDateTime start_;
    qint64 elapsed_ = 0;
    Clock::Source previous_;
};
}  // namespace

TEST(WindowFade, FadesAlongAHalfCosine)
{
    // After the date come the fade time and the opacities at the start and the end. With 1.0 of
    // 2.0 seconds remaining the cosine term is zero, which gives 0.5.
    const WindowFade::UserInfo out{QDateTime(), 2.0f, 1.0f, 0.0f};
    struct Case {
        double remaining;
        double alpha;
    };
    for (const Case& c : {Case{2.0, 1.0}, Case{1.0, 0.5}, Case{0.0, 0.0}})
        EXPECT_NEAR(WindowFade::alphaForRemainingTime(c.remaining, out), c.alpha, 1e-12) << c.remaining;
    const WindowFade::UserInfo in{QDateTime(), 2.0f, 0.0f, 1.0f};
    // With 1.5 of 2 seconds left a fade in has reached about 0.146, well below the 0.25 of a
    // straight line.
    EXPECT_NEAR(WindowFade::alphaForRemainingTime(1.5, in), 0.5 + 0.5 * std::cos(3.14159265358979323846 * 0.75), 1e-12);
    // Forty frames have 39 gaps between them, hence the division by 39.
    EXPECT_EQ(WindowFade::frameInterval(2.0f, 40u), 2.0f / 39.0f);
}

TEST(WindowFade, FadeOutRunsFortyFramesOverTwoSeconds)
{
    ManualClock clock;
    QWidget window;
    WindowFade* fade = NSWindowExtensions::fadeOut(&window);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->timer().interval(), 51);  // 2.0 / 39 seconds
    EXPECT_TRUE(fade->timer().isActive());
    EXPECT_EQ(fade->userInfo().fadeTime, 2.0f);
    EXPECT_EQ(fade->userInfo().fromAlpha, 1.0f);
    EXPECT_EQ(fade->userInfo().toAlpha, 0.0f);
    EXPECT_EQ(fade->userInfo().date, Clock::now());

    bool finished = false;
    QObject::connect(fade, &WindowFade::finished, [&] { finished = true; });
    clock.setElapsed(51);
    fade->updateFadeAlphaValue();
    EXPECT_GT(fade->lastAlpha(), 0.99);
    EXPECT_LT(fade->lastAlpha(), 1.0);
    // 39 * 51 is 1989 ms, which leaves 11 ms of the two seconds. The next step, at 2040 ms, is
    // past the end and only finishes the fade.
    clock.setElapsed(39 * 51);  // the last frame with time left
    fade->updateFadeAlphaValue();
    EXPECT_GT(fade->lastAlpha(), 0.0);
    EXPECT_LT(fade->lastAlpha(), 0.001);
    const double last = fade->lastAlpha();
    EXPECT_FALSE(finished);
    clock.setElapsed(40 * 51);
    fade->updateFadeAlphaValue();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(fade->timer().isActive());
    EXPECT_EQ(fade->lastAlpha(), last);  // no final opacity is forced
}

TEST(WindowFade, ANewFadeReplacesTheRunningOneAndOneFrameSetsTheEndAtOnce)
{
    ManualClock clock;
    QWidget window;
    WindowFade* out = NSWindowExtensions::fadeOut(&window);
    WindowFade* in = NSWindowExtensions::fadeIn(&window);
    EXPECT_FALSE(out->timer().isActive());
    EXPECT_TRUE(in->timer().isActive());
    EXPECT_EQ(in->userInfo().toAlpha, 1.0f);

    // A single frame has no interval to run a timer on, so the end opacity is set immediately and
    // no fade object is returned. The fade still running is stopped as well, or it would overwrite
    // that opacity.
    EXPECT_EQ(NSWindowExtensions::fadeFromAlpha(&window, 1.0f, 0.0f, 1u, 2.0f), nullptr);
    EXPECT_EQ(window.windowOpacity(), 0.0);
    EXPECT_FALSE(in->timer().isActive());
}
