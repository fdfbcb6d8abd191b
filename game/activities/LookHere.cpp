/*
 * Goes once through the list LAM at start, turning and optionally placing each character, then
 * destroys its own object. All the work is done in Start, so the object has no further use.
 */
#include "game/activities/LookHere.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<LookAtMe> kLookAtMe("LookAtMe", [](hr::TypeBuilder<LookAtMe>& t) {
    t.Field("Character", &LookAtMe::Character);
    t.Field("LookAt", &LookAtMe::LookAt);
    t.Field("positionSet", &LookAtMe::positionSet);
    t.Field("Resetposition", &LookAtMe::Resetposition);
});

const hr::TypeRegistration<LookHere> kLookHere("LookHere", [](hr::TypeBuilder<LookHere>& t) {
    t.Field("LAM", &LookHere::LAM);
});

}  // namespace

void LookHere::Start() {
    // The index is kept so that the error message can name the faulty entry.
    for (std::size_t i = 0; i < LAM.size(); ++i) {
        const LookAtMe& entry = LAM[i];
        hr::GameObject* character = entry.Character.Get();
        hr::GameObject* point = entry.LookAt.Get();
        // A faulty entry is reported and passed over; the characters after it are still handled.
        if (!character || !point) {
            hr::Log::Errorf("{}: LAM entry {} has no Character or no LookAt; it is skipped",
                            GetGameObject().Path(), i);
            continue;
        }
        character->GetTransform().LookAt(point->GetTransform().Position());
        // A character without an Animator is still turned.
        if (hr::Animator* animator = AnimatorOf(character)) animator->Play("Idle");
        // With positionSet on but no Resetposition the character stays where it is.
        if (entry.positionSet)
            if (hr::GameObject* place = entry.Resetposition.Get()) TakePose(*character, *place);
    }
    // Runs even when entries were skipped or the list is empty.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
