// PlayerAnimationC: drives the character's animation from the joystick's vertical axis. With an
// animation controller (b_Animator) it sets "walk" and the playback speed (1, or 1.5 while
// sprinting fully forward); otherwise it cross-fades the legacy clips idle / walk / run. In the air
// the walk is off, strafing alone plays no walk, and a frozen game (time scale 0) changes nothing.
#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterController.h"

namespace game {

class PlayerInputControllerC;

class PlayerAnimationC : public hr::Component {
public:
    bool b_Animator = false;             // an animation controller; false selects legacy clips
    float runMaxAnimationSpeed = 1.0f;   // playback speed applied at start
    float backMaxAnimationSpeed = 1.0f;  // not read
    float sprintAnimationSpeed = 1.5f;   // not read: the sprint playback speed is always 1.5
    hr::Ref<hr::GameObject> player;      // carries the character controller; this object when unset
    hr::Ref<hr::GameObject> mainModel;   // carries the Animator or Animation; this object when unset
    // Legacy clips by name (the clip's name is its state's name).
    std::string idle, walk, run, die;
    hr::Ref<hr::GameObject> HandImage;  // optional hint, hidden once the joystick is tilted forward

    // Plays the legacy `die` clip on mainModel.
    void AnimPlay();
    // With an animation controller its playback speed becomes runMaxAnimationSpeed; on the legacy
    // path the `run` clip's speed does.
    void AnimationSpeedSet();

    float MoveVertical() const { return moveVertical_; }  // the last vertical axis read

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool OnGround() const;
    void DriveAnimator(float v);
    void DriveClips(float v);
    bool Sprinting() const;

    float moveVertical_ = 0.0f;
    hr::Ref<hr::Animator> animator_;
    hr::Ref<hr::Animation> animation_;
    hr::Ref<hr::CharacterController> controller_;
};

}  // namespace game
