/*
 * Drives OnTimer from a QTimer that runs only while the timer is enabled and its interval is above
 * zero; both setters leave that decision to Update.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/EventGuard.h"

namespace glimra::platform {

Timer::Timer(QObject* owner) : QObject(owner) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // OnTimer is looked up at each tick, so it may be set or cleared while the timer runs.
        if (OnTimer) RunGuarded(OnTimer);
    });
}

void Timer::SetInterval(int milliseconds) {
    if (milliseconds == timer_.interval()) return;
    timer_.setInterval(milliseconds);
    Update();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void Timer::Update() {
    // An interval of 0 stops the class library's timer.
    if (enabled_ && timer_.interval() > 0) timer_.start();
    else timer_.stop();
}

}  // namespace glimra::platform
