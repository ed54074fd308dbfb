/*
 * Fades a window's opacity by elapsed time rather than by counting frames. The timer only triggers
 * frames; each one works out the opacity from the start date, so a late or dropped tick makes the
 * fade coarser but not longer. The fade functions cancel what runs on the window before they build
 * a new fade, so two timers do not set the same opacity.
 */
#include "NSWindowExtensions.h"

#include "foundation/CalendarDate.h"

#include <cmath>
#include <numbers>

namespace qv::app {

WindowFade::WindowFade(QWidget* window, UserInfo userInfo, unsigned numberOfFrames)
    : QObject(window), window_(window), userInfo_(std::move(userInfo)), lastAlpha_(userInfo_.fromAlpha)
{
    const float interval = frameInterval(userInfo_.fadeTime, numberOfFrames);
    timer_.setTimerType(Qt::PreciseTimer);
    // The timer takes whole milliseconds: 40 frames over 2 seconds give 2 / 39 = 0.05128 s, hence
    // 51 ms.
    timer_.setInterval(static_cast<int>(std::lround(static_cast<double>(interval) * 1000.0)));
    connect(&timer_, &QTimer::timeout, this, &WindowFade::updateFadeAlphaValue);
    timer_.start();
}

float WindowFade::frameInterval(float fadeTime, unsigned numberOfFrames)
{
    // Needs at least 2 frames: 1 divides by zero and 0 wraps round to the largest unsigned value.
    // fadeFromAlpha() turns both away first.
    return fadeTime / static_cast<float>(numberOfFrames - 1u);
}

double WindowFade::alphaForRemainingTime(double remaining, const UserInfo& info)
{
    const double from = info.fromAlpha, to = info.toAlpha;
    // Fading from 0 to 1 over 2 s: 2 s left gives 0.5 - 0.5 = 0, 1 s left gives 0.5, and 0.5 s
    // left gives about 0.85.
    return (from + to) * 0.5 + (to - from) * 0.5 * std::cos(std::numbers::pi * remaining / info.fadeTime);
}

void WindowFade::updateFadeAlphaValue()
{
    const double elapsed = static_cast<double>(userInfo_.date.msecsTo(Clock::now())) / 1000.0;
    const double remaining = static_cast<double>(userInfo_.fadeTime) - elapsed;
    if (!(remaining >= 0.0)) {  // also when not a number
        timer_.stop();
        Q_EMIT finished();
        return;
    }
    lastAlpha_ = alphaForRemainingTime(remaining, userInfo_);
    if (window_) window_->setWindowOpacity(lastAlpha_);
}

void WindowFade::cancel()
{
    timer_.stop();
    // Deletion waits for the event loop, so the fade leaves the window now; otherwise the next
    // search of the window's children would still find it.
    setParent(nullptr);
    deleteLater();
}

namespace NSWindowExtensions {

WindowFade* fadeFromAlpha(QWidget* window, float fromAlpha, float toAlpha, unsigned numberOfFrames, float fadeTime)
{
    for (WindowFade* running : window->findChildren<WindowFade*>(Qt::FindDirectChildrenOnly)) running->cancel();
    if (numberOfFrames < 2) {
        window->setWindowOpacity(toAlpha);
        return nullptr;
    }
    return new WindowFade(window, {Clock::now(), fadeTime, fromAlpha, toAlpha}, numberOfFrames);
}

WindowFade* fadeIn(QWidget* window)
{
    return fadeFromAlpha(window, 0.0f, 1.0f, 40, 2.0f);
}

WindowFade* fadeOut(QWidget* window)
{
    return fadeFromAlpha(window, 1.0f, 0.0f, 40, 2.0f);
}

}  // namespace NSWindowExtensions

}  // namespace qv::app
