/*
 * Turns a character about its vertical axis while a slider is off centre. Update compares the
 * slider with 0.5 each frame, and abc stops the turn by writing exactly that value.
 */
#include "game/player/PlayerRotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Slider.h"

namespace game {
namespace {

constexpr float kTurnRate = 50.0f;  // degrees per second

const hr::TypeRegistration<PlayerRotate> kPlayerRotate("PlayerRotate", [](hr::TypeBuilder<PlayerRotate>& t) {
    t.Field("CurrentPlayer", &PlayerRotate::CurrentPlayer);
    t.Operation("abc", &PlayerRotate::abc);
});

}  // namespace

void PlayerRotate::Start() {
    if (!GetComponent<hr::Slider>())
        hr::Log::Errorf("{}: PlayerRotate has no Slider on its object and does nothing",
                        GetGameObject().Path());
}

void PlayerRotate::Update() {
    hr::Slider* slider = GetComponent<hr::Slider>();
    if (!slider) return;
    float value = slider->Value();
    float step = kTurnRate * GetEngine().time.deltaTime;
    // Only the side counts, not how far the slider is pushed: 0.1 and 0.4 turn equally fast. A
    // frame of 0.02 s turns 1 degree.
    if (value < 0.5f)
        CurrentPlayer->GetTransform().Rotate({0.0f, -step, 0.0f});
    else if (value > 0.5f)
        CurrentPlayer->GetTransform().Rotate({0.0f, step, 0.0f});
}

void PlayerRotate::abc() {
    if (hr::Slider* slider = GetComponent<hr::Slider>()) slider->SetValue(0.5f);
}

}  // namespace game
