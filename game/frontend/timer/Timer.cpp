/*
 * Builds a timer through chained setters, then advances it tick by tick until its time is reached,
 * its owner is gone or it is stopped. Update actions and timed callbacks see the same passed time
 * within a tick. Exceptions from the finish action are caught here, while those from the other
 * actions leave Tick and reach its caller.
 */
#include "game/frontend/timer/Timer.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace game {

std::shared_ptr<Timer> Timer::Create() {
    return Create(0.0f, {});
}

std::shared_ptr<Timer> Timer::Create(float time, std::function<void()> onFinishAction) {
    return std::make_shared<Timer>(Key{}, time, std::move(onFinishAction));
}

Timer::Timer(Key, float time, std::function<void()> onFinishAction)
    : onFinishAction_(std::move(onFinishAction)), totalTime_(time) {}

std::shared_ptr<Timer> Timer::SetOwner(hr::Ref<hr::GameObject> newOwner) {
    if (!newOwner) {
        hr::Log::Error("Setting a null owner is not allowed.");
        return shared_from_this();
    }
    owner_ = newOwner;
    // Lets Tick tell a destroyed owner from one never set, as owner_ is empty in both cases.
    ownerIsSet_ = true;
    return shared_from_this();
}

std::shared_ptr<Timer> Timer::ChangeOnFinishAction(std::function<void()> action) {
    onFinishAction_ = std::move(action);
    return shared_from_this();
}

std::shared_ptr<Timer> Timer::AddOnUpdateAction(std::function<void(float)> action) {
    onUpdateActions_.push_back(std::move(action));
    return shared_from_this();
}

std::shared_ptr<Timer> Timer::AddCallback(float time, std::function<void()> action) {
    AddCallback(std::make_shared<TimedCallback>(time, std::move(action)));
    return shared_from_this();
}

std::shared_ptr<TimedCallback> Timer::AddCallback(std::shared_ptr<TimedCallback> callback) {
    // Null is dropped here because Tick calls each stored callback without a check.
    if (callback) timedCallbacks_.push_back(callback);
    return callback;
}

void Timer::Tick(float deltaTime) {
    if (isFinished_) {
        hr::Log::Warning("Timer already finished, It shouldn't be ticked again");
        return;
    }
    if (ownerIsSet_ && !owner_) {
        isFinished_ = true;
        return;
    }
    passedTime_ += deltaTime;
    // Actions may add more to this timer while it runs them: each is copied out before it runs.
    for (std::size_t i = 0; i < onUpdateActions_.size(); ++i) {
        auto action = onUpdateActions_[i];
        if (action) action(passedTime_);
    }
    for (std::size_t i = 0; i < timedCallbacks_.size(); ++i) {
        std::shared_ptr<TimedCallback> callback = timedCallbacks_[i];
        callback->TryInvoke(passedTime_);
    }
    // With a total of 1 s, 0.9 passed plus a 0.2 tick gives 1.1 and finishes now; a callback due
    // at 1 has already run above.
    if (passedTime_ < totalTime_) return;
    // Works on a copy, so the action can replace onFinishAction_ while it runs.
    if (auto finish = onFinishAction_) {
        try {
            finish();
        } catch (const std::exception& e) {
            hr::Log::Error(e.what());
        } catch (...) {
            hr::Log::Error("a timer's finish action failed");
        }
    }
    // Set after the action, so IsFinished stays false while it runs unless Stop was called.
    isFinished_ = true;
}

}  // namespace game
