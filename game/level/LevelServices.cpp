/*
 * Tests each of three shared services when the component wakes and places a prefab for those with
 * no live instance. The tests are independent, so a scene that already has one service gets just
 * the others.
 */
#include "game/level/LevelServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/AdLoad.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<LevelServices> kLevelServices("LevelServices", [](auto& t) {
    t.Field("soundManager", &LevelServices::soundManager);
    t.Field("adsManager", &LevelServices::adsManager);
    t.Field("adLoading", &LevelServices::adLoading);
});

}  // namespace

void LevelServices::Awake() {
    if (!SoundManager::Instance().Get()) Place(soundManager);
    if (!AdsManager::Instance().Get()) Place(adsManager);
    if (!AdLoad::Instance().Get()) Place(adLoading);
}

// Failures stay here: without content it returns quietly, and a failed prefab is logged, so Awake
// still goes on to the next service.
void LevelServices::Place(const std::string& prefab) {
    hr::Content* content = hr::Content::Of(GetEngine());
    if (!content) return;
    std::string error;
    if (!content->InstantiatePrefab(GetEngine(), prefab, nullptr, error))
        hr::Log::Errorf("LevelServices: {}", error);
}

}  // namespace game
