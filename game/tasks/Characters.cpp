/*
 * Finds, moves and inspects characters for scene pieces. FamilyCharacter reads the GameManager's
 * references anew on each call, and PlaceCharacter makes its changes while the character is
 * inactive.
 */
#include "game/tasks/Characters.h"

#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/player/PlayerMove.h"

namespace game {

hr::GameObject* FamilyCharacter(bool teacher, bool dad, bool son, bool daughter, hr::GameObject* fallback) {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return fallback;
    hr::GameObject* chosen = fallback;
    // A set flag whose reference is empty gives null, not the fallback.
    if (teacher) chosen = gm->teacher.Get();
    if (dad) chosen = gm->dad.Get();
    if (son) chosen = gm->son.Get();
    if (daughter) chosen = gm->daughter.Get();
    return chosen;
}

void PlaceCharacter(hr::GameObject& character, const hr::Transform& place, bool takeJoystick) {
    character.SetActive(false);
    // PlayerMove is not switched back on here.
    if (takeJoystick)
        if (auto* move = character.GetComponent<PlayerMove>()) move->SetEnabled(false);
    TakePose(character, place.GetGameObject());
    character.SetActive(true);
}

hr::Animator* AnimatorOf(const hr::GameObject* character) {
    return character ? character->GetComponentInChildren<hr::Animator>(true) : nullptr;
}

}  // namespace game
