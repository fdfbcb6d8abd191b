// TimeManager: a reusable on-screen countdown — a text with the seconds and an image whose fill shows
// the fraction left. Configure it with the chaining setters, then Begin.
//
// A count of N shows N, N-1, ..., 1 a second apart (0.8 s shown, 0.2 s hidden, a click between),
// then 0, plays the popup sound and ends 0.5 s later: N + 0.5 s after Begin, in game time. While
// paused the number holds but the blink and the click go on. The end resets the timer, callbacks
// included, so each use configures it again.
#pragma once

#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class TimeManager : public hr::Component {
public:
    hr::Ref<hr::Image> uiFillImage;  // fill = seconds left / Duration
    hr::Ref<hr::Text> uiText;        // optional: the seconds, two digits

    int Duration() const { return duration_; }
    bool IsPaused() const { return isPaused_; }
    int remainingDuration = 0;  // seconds left; callers may set it before Begin

    // --- configuration: each returns the timer so calls chain; a callback replaces the earlier one --
    TimeManager& SetDuration(int seconds);  // remainingDuration and Duration
    TimeManager& OnBegin(std::function<void()> action);
    TimeManager& OnChange(std::function<void(int)> action);  // with the seconds left, each second
    TimeManager& OnEnd(std::function<void()> action);
    TimeManager& OnPause(std::function<void(bool)> action);

    // Raises the begin callback, stops a countdown already running and starts a new one.
    void Begin();
    void SetPaused(bool paused);
    // Raises the end callback and resets; a running countdown is not stopped.
    void End();
    // Text "00:00" (shown), fill 0, no duration, no callbacks, not paused.
    void ResetTimer();
    // Shows `seconds` modulo 60 in two digits and the fill seconds / Duration (0 without a duration).
    void UpdateUI(int seconds);

    void Awake() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    hr::Task Countdown();
    void ShowText(bool shown);

    int duration_ = 0;
    bool isPaused_ = false;
    std::function<void()> onTimerBeginAction_;
    std::function<void(int)> onTimerChangeAction_;
    std::function<void()> onTimerEndAction_;
    std::function<void(bool)> onTimerPauseAction_;
    hr::RoutineHandle countdown_;
};

}  // namespace game
