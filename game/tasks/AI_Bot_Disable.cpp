/*
 * Handles one event, a collider entering the trigger, in a fixed order: tag check, sound, AI off,
 * path reset, animation. The components are looked up on the entering object at that moment, so
 * nothing is kept between entries, and a character without an AI or agent still gets the other
 * steps.
 */
#include "game/tasks/AI_Bot_Disable.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/AI.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<AI_Bot_Disable> kAI_Bot_Disable("AI_Bot_Disable",
                                                           [](hr::TypeBuilder<AI_Bot_Disable>& t) {
                                                               t.Field("Anim", &AI_Bot_Disable::Anim);
                                                               t.Field("trigger", &AI_Bot_Disable::trigger);
                                                               t.Field("audioClip",
                                                                       &AI_Bot_Disable::audioClip);
                                                           });

}  // namespace

void AI_Bot_Disable::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& bot = other.GetGameObject();
    if (!bot.CompareTag("AI_Bot")) return;
    // The clip is requested before the components are looked up, so it does not depend on the
    // object having an AI, agent or Animator.
    if (audioClip) PlayClip(audioClip);
    if (AI* ai = bot.GetComponent<AI>()) ai->SetEnabled(false);
    // The AI only steers; without this the agent would glide on to its last destination.
    if (auto* agent = bot.GetComponent<hr::NavMeshAgent>()) agent->ResetPath();
    hr::Animator* animator = AnimatorOf(&bot);
    if (!animator) return;
    if (Anim)
        animator->SetTrigger(trigger);
    else
        animator->SetBool("walk", false);
}

}  // namespace game
