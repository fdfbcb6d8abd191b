/*
 * Start looks up the Animator on its own object once and has it play the state named by the
 * registered field UseAnim. Without an Animator the object's path is logged, so the misconfigured
 * object can be found, and nothing is played.
 */
#include "game/activities/PerformAnimStart.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<PerformAnimStart> kPerformAnimStart("PerformAnimStart",
                                                               [](hr::TypeBuilder<PerformAnimStart>& t) {
                                                                   t.Field("UseAnim",
                                                                           &PerformAnimStart::UseAnim);
                                                               });

}  // namespace

void PerformAnimStart::Start() {
    if (auto* animator = GetComponent<hr::Animator>())
        animator->Play(UseAnim);
    else
        hr::Log::Errorf("{}: PerformAnimStart needs an Animator on its object", GetGameObject().Path());
}

}  // namespace game
