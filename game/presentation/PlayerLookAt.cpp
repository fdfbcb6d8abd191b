/*
 * Registers the marker's one field by name, so that cameraTarget can be filled from serialized
 * data.
 */
#include "game/presentation/PlayerLookAt.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerLookAt> kPlayerLookAt("PlayerLookAt", [](hr::TypeBuilder<PlayerLookAt>& t) {
    t.Field("cameraTarget", &PlayerLookAt::cameraTarget);
});

}  // namespace
}  // namespace game
