/*
 * Drives the launch bar from scaled frame time and requests the main menu once the bar is full.
 */
#include "game/frontend/SplashManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"

namespace game {
namespace {

const hr::TypeRegistration<SplashManager> kSplashManager("SplashManager", [](auto& t) {
    t.Field("fillbar", &SplashManager::fillbar);
    t.Field("waitTime", &SplashManager::waitTime);
});

}  // namespace

void SplashManager::Start() {
    fillbar->SetFillAmount(0.0f);
    // A scale left at 0 would make deltaTime zero, and a timed bar would not move.
    GetEngine().time.timeScale = 1.0f;
    SavedData::SetOnBoardingFinish(1);
    hr::Log::SetEnabled(false);
}

void SplashManager::Update() {
    if (loadRequested_) return;
    // Guards the division below; with waitTime 3, a 0.03 s frame adds 0.01 to the bar.
    if (waitTime > 0.0f)
        fillbar->SetFillAmount(fillbar->FillAmount() + (1.0f / waitTime) * GetEngine().time.deltaTime);
    else
        fillbar->SetFillAmount(1.0f);
    if (fillbar->FillAmount() == 1.0f) {
        loadRequested_ = true;
        GetEngine().LoadScene(GameData::SceneNames().mainMenu);
    }
}

}  // namespace game
