// Shared by the AI, initiator and presentation tests: a walkable floor, the level flow controller for
// the family characters, and characters built in code with an agent, an animation controller and an AI.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/store/MemoryStore.h"
#include "game/level/GameManager.h"
#include "game/tasks/AI.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace taskstest {

class TasksSceneTest : public TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        engine.SetStore(std::make_unique<hr::MemoryStore>());  // saved state, as a program installs it
        hr::GameObject* floor = engine.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<hr::BoxCollider>()->size = {40, 1, 40};
    }

    // Frames until `done` holds; false when it does not within `maxSeconds`.
    template <class Fn>
    bool StepUntil(Fn done, double maxSeconds = 30.0) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) return true;
            engine.Step(kDt);
        }
        return done();
    }

    // The level flow controller, present for Instance only: its level start never runs here.
    game::GameManager* Manager() {
        hr::GameObject* o = engine.CreateObject("GameManager");
        auto* gm = o->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        return gm;
    }
    hr::GameObject* Marker(const std::string& name, glm::vec3 at, bool active = true) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->SetActive(active);
        return o;
    }
    // A character standing at `feet` with a capsule controller, an agent, an animation controller and
    // an AI that is off until something gives it a route.
    hr::GameObject* Character(const std::string& name, glm::vec3 feet) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(feet);
        o->AddComponent<hr::CharacterController>()->center = {0.0f, 1.0f, 0.0f};
        o->AddComponent<hr::NavMeshAgent>()->SetEnabled(false);
        o->AddComponent<hr::Animator>();
        o->AddComponent<game::AI>()->SetEnabled(false);
        return o;
    }
    static game::AI& AiOf(hr::GameObject* character) { return *character->GetComponent<game::AI>(); }
    static hr::Animator& AnimatorOf(hr::GameObject* character) {
        return *character->GetComponent<hr::Animator>();
    }
    static hr::NavMeshAgent& AgentOf(hr::GameObject* character) {
        return *character->GetComponent<hr::NavMeshAgent>();
    }
    // Gives the character's AI a route and starts it walking.
    static void Walk(hr::GameObject* character, std::vector<hr::Ref<hr::GameObject>> route) {
        AiOf(character).waypoints = std::move(route);
        AiOf(character).SetEnabled(true);
        AgentOf(character).SetEnabled(true);
    }
    static float FlatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

}  // namespace taskstest
