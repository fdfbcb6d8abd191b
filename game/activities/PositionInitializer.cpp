/*
 * Start gives TheObject the pose of this object and then destroys this object, so the marker acts
 * once; TheObject must be set beforehand, as it is dereferenced directly.
 */
#include "game/activities/PositionInitializer.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<PositionInitializer> kPositionInitializer(
    "PositionInitializer",
    [](hr::TypeBuilder<PositionInitializer>& t) { t.Field("TheObject", &PositionInitializer::TheObject); });

}  // namespace

void PositionInitializer::Start() {
    TakePose(*TheObject, GetGameObject());
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
