/*
 * Registers the marker component with its two text fields, so that scene data can fill them.
 */
#include "game/level/LevelPlaceholder.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<LevelPlaceholder> kLevelPlaceholder("LevelPlaceholder", [](auto& t) {
    t.Field("plan", &LevelPlaceholder::plan);
    t.Field("owner", &LevelPlaceholder::owner);
});

}  // namespace
}  // namespace game
