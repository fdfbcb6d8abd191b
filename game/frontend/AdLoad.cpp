/*
 * Puts a timed overlay in front of menu actions and scene changes. The static entry points find
 * the live instance and hand it a completion; ShowPanel queues one timer for the whole wait, and a
 * callback inside it queues a second that moves the bar. The timer callbacks look the overlay up
 * again through a handle, because they fire later, when it may be gone.
 */
#include "game/frontend/AdLoad.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "game/frontend/timer/Timer.h"
#include "game/frontend/timer/TimersManager.h"

namespace game {
namespace {

const hr::TypeRegistration<AdLoad> kAdLoad("AdLoad", [](auto& t) {
    t.Field("timeBeforeLoad", &AdLoad::timeBeforeLoad);
    t.Field("LoadingTime", &AdLoad::LoadingTime);
    t.Field("timeafterLoad", &AdLoad::timeafterLoad);
    t.Field("loadingCanvas", &AdLoad::loadingCanvas);
    t.Field("loadingFiller", &AdLoad::loadingFiller);
    t.Operation("Initialize", &AdLoad::Initialize);
    t.Operation("StartFiller", &AdLoad::StartFiller);
    t.Operation("SetFiller", &AdLoad::SetFiller);
});

}  // namespace

void AdLoad::Awake() {
    instance_.NewestWins(*this);
    GetEngine().DontDestroyOnLoad(&GetGameObject());
    Initialize();
}

void AdLoad::Initialize() {
    SetOverlayActive(false);
}

void AdLoad::SetOverlayActive(bool active) {
    loadingCanvas->GetGameObject().SetActive(active);
}

void AdLoad::ShowPanel(std::function<void()> onComplete, bool SceneShift) {
    loadingFiller->SetFillAmount(0.0f);
    SetOverlayActive(true);
    hr::Ref<AdLoad> self(this);
    // The completion runs before the overlay is hidden, so a panel it opens is already there when
    // the cover lifts. The handle is read after onComplete, which may itself have changed what is
    // alive.
    auto finish = [self, onComplete = std::move(onComplete), SceneShift] {
        if (onComplete) onComplete();
        if (!SceneShift)
            if (AdLoad* overlay = self.Get()) overlay->SetOverlayActive(false);
    };
    // With the defaults of 1 second each, the bar starts to move at 1, is full at 2, and the
    // completion runs at 3.
    auto timer = Timer::Create(timeBeforeLoad + LoadingTime + timeafterLoad, std::move(finish))
                     ->AddCallback(timeBeforeLoad,
                                   [self] {
                                       if (AdLoad* overlay = self.Get()) overlay->StartFiller();
                                   })
                     ->SetOwner(&GetGameObject());
    TimersManager::Add(std::move(timer));
}

void AdLoad::ShowPanelOrRun(std::function<void()> onComplete, bool SceneShift) {
    // onComplete may run before this call returns or seconds later; callers must cope with both.
    if (AdLoad* overlay = Instance().Get())
        overlay->ShowPanel(std::move(onComplete), SceneShift);
    else if (onComplete)
        onComplete();
}

void AdLoad::ShowPanelThenLoad(std::string scene) {
    ShowPanelOrRun(
        [scene = std::move(scene)] {
            if (hr::Engine* engine = hr::Engine::Current()) engine->LoadScene(scene);
        },
        true);
}

void AdLoad::StartFiller() {
    hr::Ref<AdLoad> self(this);
    auto timer = Timer::Create(LoadingTime, {})
                     ->AddOnUpdateAction([self](float passedTime) {
                         if (AdLoad* overlay = self.Get()) overlay->SetFiller(passedTime);
                     })
                     ->SetOwner(&GetGameObject());
    TimersManager::Add(std::move(timer));
}

void AdLoad::SetFiller(float passedTime) {
    // A zero-length fill shows a full bar rather than dividing by zero.
    loadingFiller->SetFillAmount(LoadingTime > 0.0f ? passedTime / LoadingTime : 1.0f);
}

}  // namespace game
