/*
 * Hides the gameplay camera and the player for a timed intro, then brings them back under a fade.
 * StartCutScene launches Play, whose waits set the timeline: fade at 6 s, gameplay at 7 s, popup
 * canvas at 8 s.
 */
#include "game/presentation/CutScenes.h"

#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<CutScenes> kCutScenes("CutScenes", [](hr::TypeBuilder<CutScenes>& t) {
    t.Operation("StartCutScene", &CutScenes::StartCutScene);
});

constexpr double kIntroSeconds = 6.0;

// The gameplay camera and the player, hidden or shown together.
void ShowGameplay(const GameManager& gm, bool shown) {
    SetObjectActive(gm.mainCamera, shown);
    SetObjectActive(gm.player, shown);
}

}  // namespace

void CutScenes::StartCutScene() {
    StartCoroutine(Play(), "CutScenes");
}

hr::Task CutScenes::Play() {
    if (GameManager* gm = GameManager::Instance().Get()) ShowGameplay(*gm, false);
    co_await hr::WaitSeconds(kIntroSeconds);
    // The manager is looked up again after each wait, as it may have gone meanwhile; if so, just
    // that step is skipped.
    if (GameManager* gm = GameManager::Instance().Get()) gm->FadeInOut();
    co_await hr::WaitSeconds(1);
    if (GameManager* gm = GameManager::Instance().Get()) ShowGameplay(*gm, true);
    co_await hr::WaitSeconds(1);
    if (GameManager* gm = GameManager::Instance().Get()) SetObjectActive(gm->PopupCanvas, true);
}

}  // namespace game
