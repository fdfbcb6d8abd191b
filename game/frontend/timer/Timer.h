// Timer: a countdown of `totalTime` seconds ticked by the TimersManager, with per-tick update actions
// (given the passed time), timed callbacks and a finish action.
//
// Made with Timer::Create and shared: callers chain the setters and hand the timer to
// TimersManager::Add, which keeps it until it finishes. A timer with an owner finishes silently, running
// nothing, at the first tick after its owner object is destroyed. A failure in the finish action is
// logged and the timer still finishes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/frontend/timer/TimedCallback.h"

namespace game {

class Timer : public std::enable_shared_from_this<Timer> {
    struct Key {};  // only Create constructs, so every timer is shared and chaining can hand it on

public:
    // A timer of no time with no actions; it finishes at its first tick.
    static std::shared_ptr<Timer> Create();
    static std::shared_ptr<Timer> Create(float time, std::function<void()> onFinishAction);
    Timer(Key, float time, std::function<void()> onFinishAction);

    // An empty owner is refused with an error in the log and changes nothing.
    std::shared_ptr<Timer> SetOwner(hr::Ref<hr::GameObject> owner);
    std::shared_ptr<Timer> ChangeOnFinishAction(std::function<void()> action);
    // Runs every tick with the passed time, in the order added.
    std::shared_ptr<Timer> AddOnUpdateAction(std::function<void(float)> action);
    std::shared_ptr<Timer> AddCallback(float time, std::function<void()> action);
    std::shared_ptr<TimedCallback> AddCallback(std::shared_ptr<TimedCallback> callback);

    float RemainingTime() const { return totalTime_ - passedTime_; }
    bool IsFinished() const { return isFinished_; }
    void Stop() { isFinished_ = true; }
    float TotalTime() const { return totalTime_; }
    float PassedTime() const { return passedTime_; }
    hr::GameObject* Owner() const { return owner_.Get(); }

    // Advances by `deltaTime` seconds: update actions, then timed callbacks, then the finish action once
    // the total time is reached. Called by the manager; a finished timer only warns.
    void Tick(float deltaTime);

private:
    std::function<void()> onFinishAction_;
    std::vector<std::function<void(float)>> onUpdateActions_;
    std::vector<std::shared_ptr<TimedCallback>> timedCallbacks_;
    float totalTime_ = 0.0f;
    float passedTime_ = 0.0f;
    bool isFinished_ = false;
    bool ownerIsSet_ = false;
    hr::Ref<hr::GameObject> owner_;
};

}  // namespace game
