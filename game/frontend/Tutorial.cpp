/*
 * Plays tutorial steps one at a time: a coroutine reveals the objects of the step at counter, and
 * the OK handler hides them, advances counter and starts the coroutine for the next step. The OK
 * button is revealed last, 3.5 s into the step, once the picture, arrow and text are out.
 */
#include "game/frontend/Tutorial.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<Ttutorial> kTtutorial("Ttutorial", [](auto& t) {
    t.Field("Image", &Ttutorial::Image);
    t.Field("Arrow", &Ttutorial::Arrow);
    t.Field("Text_", &Ttutorial::Text_);
});

const hr::TypeRegistration<Tutorial> kTutorial("Tutorial", [](auto& t) {
    t.Field("tt", &Tutorial::tt);
    t.Field("OkButton", &Tutorial::OkButton);
    t.Operation("chaloOk", &Tutorial::chaloOk);
});

}  // namespace

void Tutorial::Start() {
    StartCoroutine(ShowStep(counter), "Tutorial.step");
}

hr::Task Tutorial::ShowStep(int step) {
    // An empty list stops here at step 0, before tt is indexed.
    if (step < 0 || step >= static_cast<int>(tt.size())) {
        hr::Log::Errorf("{}: the tutorial has no step {} (it has {})", GetGameObject().Path(), step,
                        tt.size());
        co_return;
    }
    const Ttutorial& s = tt[static_cast<std::size_t>(step)];
    co_await hr::WaitSeconds(0.5);
    SetObjectActive(s.Image, true);
    co_await hr::WaitSeconds(0.5);
    SetObjectActive(s.Arrow, true);
    co_await hr::WaitSeconds(0.5);
    SetObjectActive(s.Text_, true);
    co_await hr::WaitSeconds(2);
    SetObjectActive(OkButton, true);
}

void Tutorial::chaloOk() {
    // The size is cast before subtracting so an empty list gives -1 rather than a wrapped unsigned
    // value. With three steps, counter 0 and 1 advance, and 2 hands over with its objects left as
    // they are.
    if (counter >= static_cast<int>(tt.size()) - 1) {
        if (GameManager* gm = GameManager::Instance().Get()) gm->LevelInstructions();
        return;
    }
    const Ttutorial& s = tt[static_cast<std::size_t>(counter)];
    SetObjectActive(s.Image, false);
    SetObjectActive(s.Arrow, false);
    SetObjectActive(s.Text_, false);
    SetObjectActive(OkButton, false);
    ++counter;
    StartCoroutine(ShowStep(counter), "Tutorial.step");
}

void Tutorial::DumpRuntime(nlohmann::json& out) const {
    out["counter"] = counter;
}

}  // namespace game
