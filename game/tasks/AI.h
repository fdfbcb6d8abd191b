// AI: walks a character along its waypoints on the navigation mesh and drives its walk animation.
// Without patrol it raises reachDestination on arrival at the current waypoint, where that waypoint's
// AI checkpoint takes over; with patrol it loops over the waypoints forever and never reports arrival.
// Enabled only with at least one waypoint (the scene initiator and the AI checkpoints see to that).
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

class AI : public hr::Component {
public:
    // The last AI that woke.
    static hr::Ref<AI> Instance() { return instance_.Get(); }

    bool aI_Player = false;         // a playable character: the joystick components are switched off
    float stoping_distance = 0.0f;  // arrival distance, metres; also the agent's stopping distance
    bool animal = false;            // the model has no "genderBlend"
    bool female = false;            // "genderBlend" 1, else 0
    bool run = false;               // shows running ("walkBlend" 0.5 while moving)
    bool patrol = false;            // loop over the waypoints instead of stopping at each
    int wp_no = 0;                  // index of the current waypoint
    std::vector<hr::Ref<hr::GameObject>> waypoints;  // the route

    // --- run-time --------------------------------------------------------------------------------
    hr::Ref<hr::GameObject> MainModel;  // the character's own object, set when it is activated
    bool reachDestination = false;      // at the current waypoint; cleared by whoever reacts to it

    // Sends the agent to the current waypoint and moves wp_no on, round to the first after the last.
    void GotoNextPoint();
    // The current waypoint; null (reported once) when wp_no is outside the list.
    hr::GameObject* CurrentWaypoint();

    hr::NavMeshAgent* Agent() const { return agent_.Get(); }
    hr::Animator* GetAnimator() const { return animator_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<AI> instance_;
    hr::Ref<hr::NavMeshAgent> agent_;
    hr::Ref<hr::Animator> animator_;
    bool warnedRoute_ = false;
};

}  // namespace game
