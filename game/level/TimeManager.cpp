/*
 * Runs a countdown as a coroutine that updates a text and a fill image and calls optional
 * callbacks. The setters store the configuration, Begin starts the coroutine, and the coroutine
 * finishes through End, which resets everything. The coroutine and the setters share
 * remainingDuration, while duration_ keeps the full length for the fill. Waking also resets, so
 * configuration has to come after Awake.
 */
#include "game/level/TimeManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/serial/Registry.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<TimeManager> kTimeManager("TimeManager", [](auto& t) {
    t.Field("uiFillImage", &TimeManager::uiFillImage);
    t.Field("uiText", &TimeManager::uiText);
    t.Operation("Begin", &TimeManager::Begin);
    t.Operation("SetPaused", &TimeManager::SetPaused);
    t.Operation("End", &TimeManager::End);
    t.Operation("ResetTimer", &TimeManager::ResetTimer);
    t.Operation("UpdateUI", &TimeManager::UpdateUI);
});

// The shown and hidden parts add up to one second, which is what makes each pass of the countdown
// one count.
constexpr double kShownSeconds = 0.8;
constexpr double kHiddenSeconds = 0.2;
constexpr double kLastSeconds = 0.5;

// Takes a pointer to the SoundManager getter, so the clip is looked up only once a live manager is
// found; without one the timer runs silently.
void PlayOnce(const hr::AudioClip* (SoundManager::*clip)() const) {
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayOneShot((sound->*clip)());
}

}  // namespace

void TimeManager::Awake() {
    ResetTimer();
}

TimeManager& TimeManager::SetDuration(int seconds) {
    remainingDuration = seconds;
    duration_ = seconds;
    return *this;
}
TimeManager& TimeManager::OnBegin(std::function<void()> action) {
    onTimerBeginAction_ = std::move(action);
    return *this;
}
TimeManager& TimeManager::OnChange(std::function<void(int)> action) {
    onTimerChangeAction_ = std::move(action);
    return *this;
}
TimeManager& TimeManager::OnEnd(std::function<void()> action) {
    onTimerEndAction_ = std::move(action);
    return *this;
}
TimeManager& TimeManager::OnPause(std::function<void(bool)> action) {
    onTimerPauseAction_ = std::move(action);
    return *this;
}

// The begin callback runs before the old countdown is stopped and the new one started, so a
// duration it sets applies to the new count.
void TimeManager::Begin() {
    if (onTimerBeginAction_) onTimerBeginAction_();
    StopCoroutine(countdown_);
    // Keeps the handle so that a later Begin can stop this countdown and two do not count down the
    // same field.
    countdown_ = StartCoroutine(Countdown(), "Countdown");
}

void TimeManager::SetPaused(bool paused) {
    isPaused_ = paused;
    if (onTimerPauseAction_) onTimerPauseAction_(paused);
}

void TimeManager::End() {
    // Called through a copy: the callback may replace itself while it runs.
    if (auto action = onTimerEndAction_) action();
    // Comes after the callback, which can therefore still read Duration(); settings made inside
    // the callback are cleared with the rest.
    ResetTimer();
}

void TimeManager::ResetTimer() {
    if (hr::Text* text = uiText.Get()) text->SetText("00:00");
    ShowText(true);
    if (hr::Image* fill = uiFillImage.Get()) fill->SetFillAmount(0.0f);
    remainingDuration = 0;
    duration_ = 0;
    onTimerBeginAction_ = {};
    onTimerChangeAction_ = {};
    onTimerEndAction_ = {};
    onTimerPauseAction_ = {};
    isPaused_ = false;
}

// With a duration of 100, 75 seconds shows "15" and fills 0.75.
void TimeManager::UpdateUI(int seconds) {
    if (hr::Text* text = uiText.Get()) text->SetText(fmt::format("{:02}", seconds % 60));
    ShowText(true);
    // The test for zero avoids a division by zero, and the clamp covers a remainingDuration set
    // above the duration.
    const float fraction =
        duration_ != 0 ? std::clamp(static_cast<float>(seconds) / duration_, 0.0f, 1.0f) : 0.0f;
    if (hr::Image* fill = uiFillImage.Get()) fill->SetFillAmount(fraction);
}

void TimeManager::ShowText(bool shown) {
    if (hr::Text* text = uiText.Get()) text->SetEnabled(shown);
}

hr::Task TimeManager::Countdown() {
    while (remainingDuration > 0) {
        // The pause is read once per pass, so pausing in the middle of a second takes effect at
        // the next one; a paused pass takes the same second without counting.
        if (!isPaused_) {
            // The callback and the display both get the number before it is lowered, so a count of
            // 3 reports 3, 2 and 1, not 0.
            if (onTimerChangeAction_) onTimerChangeAction_(remainingDuration);
            UpdateUI(remainingDuration);
            remainingDuration -= 1;
        } else {
            ShowText(true);  // the number holds, the blink goes on
        }
        co_await hr::WaitSeconds(kShownSeconds);
        PlayOnce(&SoundManager::ClickSound);
        ShowText(false);
        co_await hr::WaitSeconds(kHiddenSeconds);
    }
    // A negative start value skips the loop and this closing part, and goes straight to End.
    if (remainingDuration == 0) {
        if (!isPaused_) UpdateUI(0);
        co_await hr::WaitSeconds(kLastSeconds);
        PlayOnce(&SoundManager::PopupSound);
    }
    // Cleared before End so that a Begin from the end callback does not try to stop the coroutine
    // it is running in.
    countdown_ = {};
    End();
}

void TimeManager::DumpRuntime(nlohmann::json& out) const {
    out["Duration"] = duration_;
    out["IsPaused"] = isPaused_;
    out["remainingDuration"] = remainingDuration;
    out["running"] = static_cast<bool>(countdown_);
}

}  // namespace game
