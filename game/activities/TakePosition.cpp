/*
 * Does its whole job inside Start, with meshOn choosing between a walking and a standing
 * character, and leaves nothing running here afterwards.
 */
#include "game/activities/TakePosition.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/activities/NavMeshTest.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<TakePosition> kTakePosition("TakePosition", [](hr::TypeBuilder<TakePosition>& t) {
    t.Field("Obj", &TakePosition::Obj);
    t.Field("meshOn", &TakePosition::meshOn);
    t.Field("Destination", &TakePosition::Destination);
});

}  // namespace

void TakePosition::Start() {
    if (hr::GameObject* character = Obj.Get()) {
        character->SetActive(true);
        TakePose(*character, GetGameObject());
        if (meshOn) {
            // Destination is handed over only when SetWalker returns a walker.
            if (NavMeshTest* walker = SetWalker(*character, true, GetGameObject()))
                walker->Destination = Destination;
        } else if (character->GetComponent<hr::NavMeshAgent>()) {
            // Reached only when the character has a NavMeshAgent; one without it is just placed.
            SetWalker(*character, false, GetGameObject());
        }
    } else {
        hr::Log::Errorf("{}: TakePosition has no Obj to place", GetGameObject().Path());
    }
    // Stands outside the branches, so the component goes even when Obj was empty and only the
    // error was logged.
    GetEngine().Destroy(this);
}

}  // namespace game
