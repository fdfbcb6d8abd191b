/*
 * Pairs objects with positions by index, moves each to its pose and switches on its NavMeshTest if
 * it has one.
 */
#include "game/activities/setposition.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/activities/NavMeshTest.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<setposition> ksetposition("setposition", [](hr::TypeBuilder<setposition>& t) {
    t.Field("Objects", &setposition::Objects);
    t.Field("Positions", &setposition::Positions);
});

}  // namespace

void setposition::Start() {
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        hr::GameObject* object = Objects[i].Get();
        // Three objects with two positions place entries 0 and 1; entry 2 is skipped.
        hr::GameObject* pose = i < Positions.size() ? Positions[i].Get() : nullptr;
        if (!object || !pose) {
            hr::Log::Errorf("{}: entry {} has no object or no matching position; it is skipped",
                            GetGameObject().Path(), i);
            continue;
        }
        // The pose comes first, so walking starts from the new place.
        TakePose(*object, *pose);
        if (auto* walker = object->GetComponent<NavMeshTest>()) walker->SetEnabled(true);
    }
}

}  // namespace game
