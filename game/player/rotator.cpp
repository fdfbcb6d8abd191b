/*
 * Turns the object by speed times the frame's delta time, independent of frame rate: 90 over 0.02
 * s adds 1.8 degrees.
 */
#include "game/player/rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<rotator> kRotator("rotator", [](hr::TypeBuilder<rotator>& t) {
    t.Field("speed", &rotator::speed);
});

}  // namespace

void rotator::Update() {
    GetTransform().Rotate({0.0f, 0.0f, speed * GetEngine().time.deltaTime});
}

}  // namespace game
