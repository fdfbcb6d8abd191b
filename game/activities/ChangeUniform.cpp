/*
 * Disarms its own trigger once the player has walked in, and does nothing else.
 */
#include "game/activities/ChangeUniform.h"

#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<ChangeUniform> kChangeUniform("ChangeUniform",
                                                         [](hr::TypeBuilder<ChangeUniform>& t) {
                                                             // Registered under its name like the two fields
                                                             // after it, but the handler below does not read it.
                                                             t.Field("GM", &ChangeUniform::GM);
                                                             t.Field("Next", &ChangeUniform::Next);
                                                             t.Field("Particle", &ChangeUniform::Particle);
                                                         });

}  // namespace

void ChangeUniform::OnTriggerEnter(hr::Collider& other) {
    // Other colliders leave the box enabled, so a pupil passing through does not use up the spot.
    if (IsPlayer(other)) SetBoxCollider(GetGameObject(), false);
}

}  // namespace game
