/*
 * Registers the left swing under its type name with no fields of its own; Base links it to what
 * CameraSwing registers.
 */
#include "game/presentation/CameraMoveLeft.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CameraMoveLeft> kCameraMoveLeft("CameraMoveLeft",
                                                           [](hr::TypeBuilder<CameraMoveLeft>& t) {
                                                               t.Base<CameraSwing>();
                                                           });

}  // namespace
}  // namespace game
