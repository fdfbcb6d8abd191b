/*
 * Translates the slider position and the W and S keys into the "walk", "back" and "run" flags of
 * one character's animator. The slider is applied first and the key events after it, so a key
 * pressed or released this frame has the last word. The Run toggle lives in GameManager: RunFast
 * flips it there and LateUpdate reads it back each frame.
 */
#include "game/player/PlayerControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Slider.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

constexpr float kRunPlayback = 1.6f;

const hr::TypeRegistration<PlayerControl> kPlayerControl("PlayerControl",
                                                         [](hr::TypeBuilder<PlayerControl>& t) {
                                                             t.Field("CurrentPlayer",
                                                                     &PlayerControl::CurrentPlayer);
                                                             t.Operation("RunFast", &PlayerControl::RunFast);
                                                         });

// Clears the other two flags so that "back" is the only one of the three left set.
void WalkBack(hr::Animator& a) {
    a.SetBool("walk", false);
    a.SetBool("back", true);
    a.SetBool("run", false);
}

void StandStill(hr::Animator& a) {
    a.SetBool("walk", false);
    a.SetBool("back", false);
    a.SetBool("run", false);
}

}  // namespace

void PlayerControl::Start() {
    if (!GetComponent<hr::Slider>())
        hr::Log::Errorf("{}: PlayerControl has no Slider on its object and does nothing",
                        GetGameObject().Path());
}

void PlayerControl::RunFast() {
    GameManager& gm = *GameManager::Instance();
    gm.Run = !gm.Run;
}

void PlayerControl::LateUpdate() {
    hr::Slider* slider = GetComponent<hr::Slider>();
    // Leaves before CurrentPlayer is touched, so the animator keeps the flags it had while
    // controls are stopped.
    if (stopControls || !slider) return;
    // A character without an animation controller is a content fault: the checked handle reports it.
    hr::Animator& a = *hr::Ref<hr::Animator>(CurrentPlayer->GetComponent<hr::Animator>());
    bool running = GameManager::Instance()->Run;

    float value = slider->Value();
    // With Run on, 0.8 plays the walk at 1.6 times speed, while 0.3 walks back whatever Run says.
    // Exactly 0.5 matches neither branch, so a centred slider leaves the flags to the keys.
    if (value < 0.5f) {
        WalkBack(a);
    } else if (value > 0.5f) {
        a.SetBool("walk", true);
        a.SetBool("back", false);
        a.SetSpeed(running ? kRunPlayback : 1.0f);
    }

    // These fire only in the frame of the press, and S wins if both keys go down together.
    if (hr::Input::GetKeyDown(hr::KeyCode::S)) {
        WalkBack(a);
    } else if (hr::Input::GetKeyDown(hr::KeyCode::W)) {
        a.SetBool("run", running);
        a.SetBool("walk", !running);
        a.SetBool("back", false);
        if (!running) a.SetSpeed(1.0f);
    }

    if (hr::Input::GetKeyUp(hr::KeyCode::S)) StandStill(a);
    if (hr::Input::GetKeyUp(hr::KeyCode::W)) StandStill(a);
}

}  // namespace game
