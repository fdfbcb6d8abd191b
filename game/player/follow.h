// follow: a pet or a person that follows a target on the navigation mesh. It waits until the target
// comes within DetectDistance, then follows while it stays within 20 m, stopping MinDist short.
// The target is follow_human when set, else the pet chosen by the saved "selecteddog".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

class follow : public hr::Component {
public:
    bool b_Animator = false;                            // drive mainModel's animation controller
    std::vector<hr::Ref<hr::GameObject>> total_Player;  // candidate targets, by "selecteddog"
    hr::Ref<hr::GameObject> follow_human;               // a fixed target that overrides the list
    hr::Ref<hr::GameObject> mainModel;                  // carries the animation controller
    float MinDist = 0.5f;                               // metres short of the target it stops
    float DetectDistance = 0.0f;  // metres within which it starts following; becomes 20 once it does
    float MoveSpeed = 1.0f;       // not used: the agent's speed applies

    // The chosen target, or null.
    hr::GameObject* Player() const { return Player_.Get(); }

    void Start() override;
    void Update() override;

private:
    hr::Ref<hr::GameObject> Player_;
    hr::Ref<hr::NavMeshAgent> agent_;
};

}  // namespace game
