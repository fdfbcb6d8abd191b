/*
 * Drives a full-screen overlay's alpha through one of four fades. Fade activates the object, sets
 * the starting alpha and launches the matching coroutine, which changes the alpha through Apply.
 * colorValue_ is the progress that the ramps read and write. The object is inactive while no
 * overlay is needed, and the routines that end by uncovering the view deactivate it again through
 * Hide.
 */
#include "game/presentation/Fader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<Fader> kFader("Fader", [](auto& t) {
    t.Field("color", &Fader::color);
    t.Field("image", &Fader::image);
    t.Field("waitTime", &Fader::waitTime);
    t.Field("inFade", &Fader::inFade);
    // The cast selects the overload that takes an int.
    t.Operation("Fade", static_cast<void (Fader::*)(int)>(&Fader::Fade));
});

constexpr float kRampSeconds = 0.75f;
// 21 steps of 0.05 add up to 1.05, so a ramp from 1 passes 0 and ends near -0.05 even with
// rounding.
constexpr int kSteps = 21;
constexpr float kStepAlpha = 0.05f;
constexpr double kStepSeconds = 0.005;

}  // namespace

void Fader::Awake() {
    // The instance is registered before the object hides itself, so others can still reach it to
    // call Fade.
    instance_.ReplaceOnWake(*this);
    GetGameObject().SetActive(false);
}

void Fader::Fade(FadeAction fadeAction) {
    struct Kind {
        FadeAction action;
        float startAlpha;
        hr::Task (Fader::*routine)();
        const char* name;
    };
    static constexpr Kind kKinds[] = {
        {FadeAction::FadeIn, 0.0f, &Fader::FadeIn, "FadeIn"},
        {FadeAction::FadeOut, 1.0f, &Fader::FadeOut, "FadeOut"},
        {FadeAction::FadeInAndOut, 0.0f, &Fader::FadeInAndOut, "FadeInAndOut"},
        {FadeAction::FadeOutAndIn, 1.0f, &Fader::FadeOutAndIn, "FadeOutAndIn"},
    };
    // Awake and Hide leave the object inactive, so it is activated before its coroutine starts.
    GetGameObject().SetActive(true);
    for (const Kind& kind : kKinds) {
        if (kind.action != fadeAction) continue;
        colorValue_ = kind.startAlpha;
        StartCoroutine((this->*kind.routine)(), kind.name);
        return;
    }
    hr::Log::Errorf("<color=red>Intended Error: </color> Fade Action {} Not defined",
                    static_cast<int>(fadeAction));
}

hr::Task Fader::FadeIn() {
    // There is no Hide here: the overlay stays up and covers the screen until another fade runs.
    co_await RampUp();
}

hr::Task Fader::FadeOut() {
    co_await RampDown();
    Hide();
}

hr::Task Fader::FadeInAndOut() {
    co_await RampUp();
    co_await hr::WaitSeconds(waitTime);
    co_await RampDown();
    if (inFade) {
        // Cleared at once, so the GUI and coins are brought up by one fade only, unless inFade is
        // set again.
        inFade = false;
        if (GameManager* gm = GameManager::Instance().Get()) {
            gm->GuiOn();
            gm->ShowCoins();
        }
    }
    Hide();
}

hr::Task Fader::FadeOutAndIn() {
    for (int i = 0; i < kSteps; ++i) {
        Apply(colorValue_ - kStepAlpha);
        co_await hr::WaitSeconds(kStepSeconds);
    }
    co_await hr::WaitSeconds(waitTime);
    for (int i = 0; i < kSteps; ++i) {
        Apply(colorValue_ + kStepAlpha);
        co_await hr::WaitSeconds(kStepSeconds);
    }
    Hide();
}

hr::Task Fader::RampUp() {
    // Frame time sets the pace: a frame of 0.015 s adds 0.02, so a full ramp takes about 50 frames
    // or 0.75 s. The last step may go slightly past 1.
    while (colorValue_ < 1.0f) {
        Apply(colorValue_ + GetEngine().time.deltaTime / kRampSeconds);
        co_await hr::EndOfFrame();
    }
}

hr::Task Fader::RampDown() {
    while (colorValue_ > 0.0f) {
        Apply(colorValue_ - GetEngine().time.deltaTime / kRampSeconds);
        co_await hr::EndOfFrame();
    }
}

void Fader::Apply(float alpha) {
    // The progress is stored even without an image, so the ramp loops still come to an end.
    colorValue_ = alpha;
    color.a = alpha;
    if (hr::Image* overlay = image.Get()) overlay->color = color;
}

void Fader::Hide() {
    GetGameObject().SetActive(false);
}

void Fader::DumpRuntime(nlohmann::json& out) const {
    out["colorValue"] = colorValue_;
}

}  // namespace game
