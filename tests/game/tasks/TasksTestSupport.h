// Shared by the task tests: an engine stepped at 60 frames a second, trigger volumes, kinematic movers
// that walk into them, and a sound manager whose one-shots can be counted; and a bare level with its
// teacher, for the tests that walk her about.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/HeardSounds.h"
#include "tests/support/TestEngine.h"

namespace taskstest {

constexpr float kDt = 1.0f / 60.0f;

class TasksTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    // Frames for `seconds` of game time (rounded to whole frames).
    void Seconds(double seconds) { Steps(static_cast<int>(std::lround(seconds / dt))); }

    hr::GameObject* Volume(const std::string& name, glm::vec3 center, glm::vec3 size) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(center);
        auto* box = o->AddComponent<hr::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    hr::GameObject* Box(const std::string& name, glm::vec3 center, glm::vec3 size) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(center);
        o->AddComponent<hr::BoxCollider>()->size = size;
        return o;
    }
    // A small kinematic body moved by its transform: it reports entering and leaving volumes.
    hr::GameObject* Mover(const std::string& name, const std::string& tag, glm::vec3 at) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::SphereCollider>()->radius = 0.3f;
        o->AddComponent<hr::Rigidbody>()->isKinematic = true;
        return o;
    }
    hr::GameObject* Hidden(const std::string& name, hr::GameObject* parent = nullptr) {
        hr::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }

    // A sound manager whose effects play on "Sounds/Effects"; clips "Door" and "Pick".
    game::SoundManager* Sounds() {
        auto& assets = hr::AssetDatabase::Of(engine);
        hr::GameObject* root = engine.CreateObject("Sounds", nullptr, /*dormant=*/true);
        hr::GameObject* effects = engine.CreateObject("Effects", root, /*dormant=*/true);
        auto* manager = root->AddComponent<game::SoundManager>();
        manager->soundSource = effects->AddComponent<hr::AudioSource>();
        manager->doorSound = assets.AddClip("Door", 0.5f);
        manager->pickSound = assets.AddClip("Pick", 0.2f);
        engine.Enter(*root);
        return manager;
    }
    // One-shots heard of `clip` so far.
    int Heard(const std::string& clip) const {
        return hr::test::OneShotsOf(const_cast<hr::test::TestEngine&>(engine), clip);
    }

    hr::test::TestEngine engine;
    float dt = kDt;  // the frame's duration
};

// Where the teacher stands when she is in no volume.
constexpr glm::vec3 kAway{0.0f, 0.0f, -20.0f};

// A bare level flow controller (no level of its own), its joystick and main camera, and the teacher:
// a character controller tagged "Player" with an animation controller, standing away.
class TeacherTest : public TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        dt = 0.02f;  // waits of hundredths end on whole frames
        gm = engine.CreateObject("GameManager")->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        joystick = engine.CreateObject("Joystick");
        gm->CharacterGUI.push_back(joystick);
        camera = engine.CreateObject("MainCamera");
        follow = camera->AddComponent<game::MainCamera>();
        gm->mainCamera = camera;
        teacher = engine.CreateObject("Teacher");
        teacher->SetTag("Player");
        teacher->GetTransform().SetPosition(kAway);
        teacher->AddComponent<hr::CharacterController>()->center = {0, 1, 0};
        animator = teacher->AddComponent<hr::Animator>();
        gm->player = teacher;
        follow->target = teacher;
    }

    game::GameManager* gm = nullptr;
    hr::GameObject* joystick = nullptr;
    hr::GameObject* camera = nullptr;
    game::MainCamera* follow = nullptr;
    hr::GameObject* teacher = nullptr;
    hr::Animator* animator = nullptr;
};

}  // namespace taskstest
