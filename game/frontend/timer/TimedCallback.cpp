/*
 * Runs an action at the first check at or past its time: due at 2, checked at 1.9 and 2.1, it
 * fires at 2.1.
 */
#include "game/frontend/timer/TimedCallback.h"

#include <utility>

namespace game {

TimedCallback::TimedCallback(float time, std::function<void()> action)
    : time(time), action(std::move(action)) {}

void TimedCallback::TryInvoke(float currentTime) {
    if (isFired || currentTime < time) return;
    isFired = true;
    if (action) action();
}

}  // namespace game
