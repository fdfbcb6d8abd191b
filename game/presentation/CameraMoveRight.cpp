/*
 * Registers the right swing under its type name; it adds no fields and names CameraSwing as the
 * base that supplies them.
 */
#include "game/presentation/CameraMoveRight.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CameraMoveRight> kCameraMoveRight("CameraMoveRight",
                                                             [](hr::TypeBuilder<CameraMoveRight>& t) {
                                                                 t.Base<CameraSwing>();
                                                             });

}  // namespace
}  // namespace game
