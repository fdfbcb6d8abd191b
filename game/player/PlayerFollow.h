// PlayerFollow: a follower that walks straight at its target without the navigation mesh. Left too
// far behind (DetectDistance) it jumps next to the target and widens its range by 50 m; within range
// it faces and walks to the target, stopping MinDist short, where it can play a closing animation and
// activate success_manager once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class PlayerFollow : public hr::Component {
public:
    bool b_Animator = false;            // drive mainModel's animation controller
    hr::Ref<hr::GameObject> Player;     // the target
    hr::Ref<hr::GameObject> mainModel;  // carries the animation controller
    float MoveSpeed = 1.0f;             // m/s
    float MinDist = 2.0f;               // metres short of the target it stops
    float DetectDistance = 0.0f;        // metres; beyond it the follower jumps to the target
    bool walk = false;                  // animate with "walk" rather than "run"
    bool animation_onstop = false;      // on arriving, play onstop_anim_name (once)
    std::string onstop_anim_name;
    bool success = false;  // on arriving, activate success_manager (once)
    hr::Ref<hr::GameObject> success_manager;

    void Update() override;
};

}  // namespace game
