/*
 * Runs a tutorial entry by entry as a timed coroutine. Start reveals the entry at counter, and
 * each press of OK hides that entry's tutorial buttons, moves counter on and starts the reveal
 * again. The game buttons an entry has shown stay on. Both paths go through RestartReveal, so one
 * reveal runs at a time.
 */
#include "game/frontend/NewTutorial.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<TutorialWatch> kTutorialWatch("TutorialWatch", [](auto& t) {
    t.Field("TutorialBtns", &TutorialWatch::TutorialBtns);
    t.Field("GameBtns", &TutorialWatch::GameBtns);
    t.Field("skip", &TutorialWatch::skip);
});

const hr::TypeRegistration<TutorialNumber> kTutorialNumber("TutorialNumber", [](auto& t) {
    t.Field("TW", &TutorialNumber::TW);
});

const hr::TypeRegistration<NewTutorial> kNewTutorial("NewTutorial", [](auto& t) {
    t.Field("TN", &NewTutorial::TN);
    t.Field("Disables", &NewTutorial::Disables);
    t.Field("RightLeftButtons", &NewTutorial::RightLeftButtons);
    t.Field("OkButton", &NewTutorial::OkButton);
    t.Operation("OkIfNext", &NewTutorial::OkIfNext);
});

}  // namespace

void NewTutorial::Start() {
    RestartReveal();
    for (std::size_t i = 0; i < 2 && i < RightLeftButtons.size(); ++i)
        if (hr::GameObject* o = RightLeftButtons[i].Get())
            if (auto* image = o->GetComponent<hr::Image>()) image->SetEnabled(false);
    if (RightLeftButtons.size() < 2)
        hr::Log::Errorf("{}: RightLeftButtons needs two entries, it has {}", GetGameObject().Path(),
                        RightLeftButtons.size());
    // Reveal waits a second before it shows anything, so an object listed both here and in the
    // first entry is hidden first and shown afterwards.
    hr::SetActiveAll(Disables, false);
}

// The running reveal is stopped first; otherwise a quick OK would let the old entry go on showing
// buttons that were just hidden.
void NewTutorial::RestartReveal() {
    StopCoroutine(reveal_);
    reveal_ = StartCoroutine(Reveal(counter), "NewTutorial.reveal");
}

hr::Task NewTutorial::Reveal(int entry) {
    if (entry < 0 || entry >= static_cast<int>(TN.size())) {
        hr::Log::Errorf("{}: the tutorial has no entry {} (it has {})", GetGameObject().Path(), entry,
                        TN.size());
        co_return;
    }
    // This reference is used across the waits, so TN must not be resized while a reveal runs.
    const TutorialWatch& w = TN[static_cast<std::size_t>(entry)].TW;
    co_await hr::WaitSeconds(1);
    for (const hr::Ref<hr::GameObject>& b : w.GameBtns) {
        co_await hr::WaitSeconds(0.2);
        SetObjectActive(b, true);
    }
    const std::size_t n = w.TutorialBtns.size();
    // The last button gets no wait of its own. With two game and three tutorial buttons, the game
    // buttons appear at 1.2 and 1.4 seconds, the first tutorial button at 1.8, the other two at
    // 2.2.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        co_await hr::WaitSeconds(0.4);
        SetObjectActive(w.TutorialBtns[i], true);
    }
    if (n > 0) SetObjectActive(w.TutorialBtns[n - 1], true);
}

void NewTutorial::OkIfNext() {
    hr::Log::Info(std::to_string(counter));
    if (counter >= 0 && counter < static_cast<int>(TN.size()))
        hr::SetActiveAll(TN[static_cast<std::size_t>(counter)].TW.TutorialBtns, false);
    // On the last entry counter stays put, so OK hides its tutorial buttons and then reveals them
    // again.
    if (counter + 1 < static_cast<int>(TN.size())) {
        ++counter;
        // Just one entry is stepped over: from entry 1, with entry 2 marked, counter becomes 3,
        // and entry 3 is shown even if it is marked too.
        if (TN[static_cast<std::size_t>(counter)].TW.skip) {
            if (counter + 1 < static_cast<int>(TN.size()))
                ++counter;
            else
                hr::Log::Errorf("{}: the last entry is marked skip; it is shown", GetGameObject().Path());
        }
    }
    RestartReveal();
}

void NewTutorial::DumpRuntime(nlohmann::json& out) const {
    out["counter"] = counter;
}

}  // namespace game
