// Scene pieces and a recording component shared by the physics and navigation tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace hrtest {

constexpr float kStep = 1.0f / 60.0f;

// Writes "enter Other", "stay Other", "exit Other", "hit Other" for each physics callback it gets.
class PhysicsRecorder : public hr::Component {
public:
    void OnTriggerEnter(hr::Collider& other) override { Note("enter", other); }
    void OnTriggerStay(hr::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(hr::Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const hr::Collision& c) override {
        collisions.push_back(c);
        journal.push_back("hit " + c.gameObject->Name());
    }
    std::vector<std::string> journal;
    std::vector<hr::Collision> collisions;
    std::function<void(const std::string&, hr::Collider&)> onEvent;

private:
    void Note(const char* what, hr::Collider& other) {
        journal.push_back(std::string(what) + " " + other.GetGameObject().Name());
        if (onEvent) onEvent(what, other);
    }
};

inline hr::GameObject* MakeBox(hr::Engine& engine, const std::string& name, glm::vec3 position,
                               glm::vec3 size, bool trigger = false) {
    hr::GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* box = o->AddComponent<hr::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

// A floor whose top face is at y = top, centred on the origin.
inline hr::GameObject* MakeFloor(hr::Engine& engine, float top = 0.0f, glm::vec3 size = {40.0f, 1.0f, 40.0f},
                                 glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    return MakeBox(engine, "Floor", {at.x, top - size.y * 0.5f, at.z}, size);
}

inline hr::CharacterController* MakeCharacter(hr::Engine& engine, const std::string& name, glm::vec3 feet) {
    hr::GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(feet);
    auto* cc = o->AddComponent<hr::CharacterController>();
    cc->center = {0.0f, 1.0f, 0.0f};  // origin at the feet
    return cc;
}

inline void Steps(hr::Engine& engine, int count, float dt = kStep) {
    for (int i = 0; i < count; ++i)
        engine.Step(dt);
}

}  // namespace hrtest
