#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qv::app {

// One running fade of a window's opacity: its timer and what the timer carries.
class WindowFade : public QObject {
    Q_OBJECT
public:
    // The fade's state, as its timer's user information holds it.
    struct UserInfo {
        QDateTime date;  // when the fade started
        float fadeTime = 0;
        float fromAlpha = 0;
        float toAlpha = 0;
    };

    // Starts at once; the fade belongs to the window and goes with it.
    WindowFade(QWidget* window, UserInfo userInfo, unsigned numberOfFrames);

    const UserInfo& userInfo() const { return userInfo_; }
    const QTimer& timer() const { return timer_; }
    // The opacity the last frame set (the window keeps it only in steps of 1/255).
    double lastAlpha() const { return lastAlpha_; }

    // duration / (frames - 1), worked out in single precision as the timer's interval.
    static float frameInterval(float fadeTime, unsigned numberOfFrames);
    // The opacity along a half cosine: the start opacity when remaining equals the duration, the
    // end opacity when nothing remains.
    static double alphaForRemainingTime(double remaining, const UserInfo& userInfo);

    // One frame: sets the opacity for the time that remains, or, once the time is up, stops the
    // timer and reports the fade finished (the last opacity set stays).
    void updateFadeAlphaValue();
    // Stops the fade where it is, without reporting it finished, and lets it go.
    void cancel();

Q_SIGNALS:
    void finished();

private:
    QPointer<QWidget> window_;
    UserInfo userInfo_;
    QTimer timer_;
    double lastAlpha_;
};

// Timed fades of any window, running on the main thread's event loop; the timer goes on while
// a modal dialog or a menu is up. Every call returns at once.
namespace NSWindowExtensions {
// A fade already running on the window is replaced. With fewer than two frames there is no
// interval to fade in: the window takes the end opacity at once and nothing is answered.
WindowFade* fadeFromAlpha(QWidget* window, float fromAlpha, float toAlpha, unsigned numberOfFrames, float fadeTime);
// From 0.0 to 1.0 in 40 frames over 2.0 seconds.
WindowFade* fadeIn(QWidget* window);
// From 1.0 to 0.0 in 40 frames over 2.0 seconds.
WindowFade* fadeOut(QWidget* window);
}  // namespace NSWindowExtensions

}  // namespace qv::app
