// TimedCallback: one action a timer runs once its passed time reaches `time`.
//
// Fires at most once: TryInvoke marks it fired before running the action, so a failing action is not
// retried (its exception reaches the caller). DontFire cancels it for good.
#pragma once

#include <functional>

namespace game {

class TimedCallback {
public:
    float time = 0.0f;             // when to fire, in seconds of its timer's passed time
    std::function<void()> action;  // may be empty
    bool isFired = false;

    TimedCallback(float time, std::function<void()> action);

    // Runs the action when `currentTime` has reached `time` and it has not fired yet.
    void TryInvoke(float currentTime);
    // Marks it fired so it never runs.
    void DontFire() { isFired = true; }
};

}  // namespace game
