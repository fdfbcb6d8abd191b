/*
 * Drives the loading screen as one coroutine: wait, perhaps an interstitial, then a background
 * load polled once per frame. The ad choice depends on the level index that the level selection
 * saved before it opened this screen.
 */
#include "game/frontend/LoadingManager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/data/SavedData.h"

namespace game {
namespace {

const hr::TypeRegistration<LoadingManager> kLoadingManager("LoadingManager", [](auto& t) {
    t.Field("loadingFiller", &LoadingManager::loadingFiller);
    t.Field("sceneToLoad", &LoadingManager::sceneToLoad).NamesScene();
});

// Levels of the gameplay scene that an interstitial comes before.
bool WantsInterstitial(const std::string& scene, int levelIndex) {
    // Level indices start at 0, so 0 is the first level. Another target scene gets no ad, whatever
    // index is saved.
    if (scene != "MainScene") return false;
    return levelIndex == 0 || levelIndex == 5 || levelIndex == 13 || levelIndex == 18;
}

}  // namespace

void LoadingManager::Start() {
    StartCoroutine(Load(), "Load");
}

hr::Task LoadingManager::Load() {
    GetEngine().time.timeScale = 1.0f;
    co_await hr::WaitSeconds(1);

    if (WantsInterstitial(sceneToLoad, SavedData::SelectedLevelIndex())) {
        hr::Log::Info("ad");
        // The coroutine does not wait for the ad: the load starts right after the request, also
        // when there is no AdsManager.
        if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitial();
    }

    std::shared_ptr<const hr::AsyncLoad> load = GetEngine().LoadSceneAsync(sceneToLoad);
    hr::Ref<hr::Image> filler(loadingFiller->GetComponent<hr::Image>());
    // The image is looked up each frame, so losing it stops the bar but not the wait. A progress
    // of 0.45 is shown as it is; 0.9 fills the bar.
    while (!load->isDone) {
        if (hr::Image* image = filler.Get())
            image->SetFillAmount(load->progress >= 0.9f ? 1.0f : load->progress);
        co_await hr::NextFrame();
    }
}

}  // namespace game
