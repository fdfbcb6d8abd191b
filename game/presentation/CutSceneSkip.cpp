/*
 * Connects a button to stopping the current level's cutscene. Start adds the listener; a click
 * runs skipCut, which finds the cutscene object by the saved mode and the manager's level index,
 * then stops its player.
 */
#include "game/presentation/CutSceneSkip.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/presentation/Cutscene.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<CutSceneSkip> kCutSceneSkip("CutSceneSkip", [](hr::TypeBuilder<CutSceneSkip>& t) {
    t.Field("skipButton", &CutSceneSkip::skipButton);
    t.Operation("skipCut", &CutSceneSkip::skipCut);
});

}  // namespace

void CutSceneSkip::Start() {
    // Captures a Ref and tests it on each click, so a click that comes after this component is
    // gone does nothing.
    skipButton->onClick.AddListener([self = hr::Ref<CutSceneSkip>(this)] {
        if (self) self->skipCut();
    });
}

void CutSceneSkip::skipCut() {
    PlayButtonClick();
    GameManager& gm = *GameManager::Instance();
    // The saved selection and the level index come from saved state: checked against the scene's list.
    const int mode = SavedData::SelectedModeIndex();
    const int level = gm.currentLevelIndex;
    // The order matters: mode is checked before gameModes[mode] is read for its level count.
    if (mode < 0 || mode >= static_cast<int>(gm.gameModes.size()) || level < 0 ||
        level >= static_cast<int>(gm.gameModes[mode].levels.size())) {
        hr::Log::Errorf("CutSceneSkip: the scene has no level {} of mode {}", level, mode);
        return;
    }
    hr::GameObject* cutscene = gm.gameModes[mode].levels[level].cutscene.Get();
    // A level without a cutscene is allowed, so it returns without logging.
    if (!cutscene) return;
    if (auto* player = cutscene->GetComponent<Cutscene>()) player->Stop();
}

}  // namespace game
