#include "game/frontend/Tutorial.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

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

void SetActive(const hr::Ref<hr::GameObject>& ref, bool active) {
    if (hr::GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void Tutorial::Start() {
    StartCoroutine(ShowStep(counter), "Tutorial.step");
}

hr::Task Tutorial::ShowStep(int step) {
    if (step < 0 || step >= static_cast<int>(tt.size())) {
        hr::Log::Errorf("{}: the tutorial has no step {} (it has {})", GetGameObject().Path(), step,
                        tt.size());
        co_return;
    }
    const Ttutorial& s = tt[static_cast<std::size_t>(step)];
    co_await hr::WaitSeconds(0.5);
    SetActive(s.Image, true);
    co_await hr::WaitSeconds(0.5);
    SetActive(s.Arrow, true);
    co_await hr::WaitSeconds(0.5);
    SetActive(s.Text_, true);
    co_await hr::WaitSeconds(2);
    SetActive(OkButton, true);
}

void Tutorial::chaloOk() {
    if (counter >= static_cast<int>(tt.size()) - 1) {
        if (GameManager* gm = GameManager::Instance().Get()) gm->LevelInstructions();
        return;
    }
    const Ttutorial& s = tt[static_cast<std::size_t>(counter)];
    SetActive(s.Image, false);
    SetActive(s.Arrow, false);
    SetActive(s.Text_, false);
    SetActive(OkButton, false);
    ++counter;
    StartCoroutine(ShowStep(counter), "Tutorial.step");
}

void Tutorial::DumpRuntime(nlohmann::json& out) const {
    out["counter"] = counter;
}

}  // namespace game
