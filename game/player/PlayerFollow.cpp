/*
 * Moves a follower towards its target in a straight line, with a teleport for when it has fallen
 * too far behind. Update measures the distance once, before any jump, and every later decision in
 * that frame uses this measurement. The object itself is moved, while animation, tag and closing
 * clip go to mainModel. DetectDistance, animation_onstop and success double as run-time state: the
 * first grows and the other two are cleared once used.
 */
#include "game/player/PlayerFollow.h"

#include "engine/core/Math.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

constexpr float kRangeWidening = 50.0f;             // metres added to DetectDistance on each jump
// Along world axes, not the target's heading; it lands about 4.5 m away (the root of 2² + 4²).
constexpr glm::vec3 kJumpOffset{2.0f, 0.0f, 4.0f};  // where it lands next to the target

const hr::TypeRegistration<PlayerFollow> kPlayerFollow("PlayerFollow", [](hr::TypeBuilder<PlayerFollow>& t) {
    t.Field("b_Animator", &PlayerFollow::b_Animator);
    t.Field("Player", &PlayerFollow::Player);
    t.Field("mainModel", &PlayerFollow::mainModel);
    t.Field("MoveSpeed", &PlayerFollow::MoveSpeed);
    t.Field("MinDist", &PlayerFollow::MinDist);
    t.Field("DetectDistance", &PlayerFollow::DetectDistance);
    t.Field("walk", &PlayerFollow::walk);
    t.Field("animation_onstop", &PlayerFollow::animation_onstop);
    t.Field("onstop_anim_name", &PlayerFollow::onstop_anim_name);
    t.Field("success", &PlayerFollow::success);
    t.Field("success_manager", &PlayerFollow::success_manager);
});

}  // namespace

void PlayerFollow::Update() {
    hr::GameObject* target = Player.Get();
    if (!target) return;
    hr::Transform& self = GetTransform();
    glm::vec3 goal = target->GetTransform().Position();
    float distance = glm::distance(self.Position(), goal);

    // Left far behind: catch up at once and widen the range.
    if (distance >= DetectDistance) {
        // With a range of 20, a distance of 30 widens it to 70 and the walk below still runs this
        // frame. A distance of 100 exceeds even 70, so the check below ends the frame and walking
        // resumes on the next one.
        DetectDistance += kRangeWidening;
        self.SetPosition(goal + kJumpOffset);
    }
    if (distance > DetectDistance) return;

    const char* moving = walk ? "walk" : "run";
    hr::Ref<hr::Animator> animator;
    if (b_Animator) {
        animator = mainModel->GetComponent<hr::Animator>();
        animator->SetBool(moving, true);
    }
    self.LookAt(goal);
    if (distance >= MinDist) {
        glm::vec3 here = self.Position();
        // The destination takes the follower's own height, so walking never lifts or lowers it. At
        // 1 m/s a frame of 0.02 s passes a step of 0.02 m.
        self.SetPosition(
            hr::MoveTowards(here, {goal.x, here.y, goal.z}, MoveSpeed * GetEngine().time.deltaTime));
        if (b_Animator) {
            animator->SetBool(moving, true);
            animator->SetBool("swiming", false);
        }
    } else if (b_Animator) {
        animator->SetBool(moving, false);
        // Clearing the flag at the end keeps the clip from restarting on every frame spent near
        // the target. The success step sits inside, so it happens only together with the closing
        // clip.
        if (animation_onstop) {
            animator->Play(onstop_anim_name);
            mainModel->SetTag("Player");
            if (success) {
                if (success_manager) success_manager->SetActive(true);
                success = false;
            }
            animation_onstop = false;
        }
    }
}

}  // namespace game
