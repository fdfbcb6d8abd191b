// Shared by the player and camera tests: an engine with script-fed input, and scene pieces built in
// code (floor, boxes, the level flow controller).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/HeardSounds.h"
#include "tests/support/TestEngine.h"

namespace playertest {

constexpr float kDt = 1.0f / 60.0f;

class PlayerSceneTest : public testing::Test {
protected:
    void SetUp() override { hr::Log::Reset(); }

    void Steps(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }

    hr::GameObject* Box(const std::string& name, glm::vec3 center, glm::vec3 size,
                        const std::string& tag = "Untagged", bool trigger = false) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(center);
        auto* box = o->AddComponent<hr::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    // A floor whose top is at y = top, centred under `at`.
    hr::GameObject* Floor(float top = 0.0f, glm::vec3 size = {40.0f, 1.0f, 40.0f}, glm::vec3 at = {0, 0, 0}) {
        return Box("Floor", {at.x, top - size.y * 0.5f, at.z}, size);
    }
    // An object with a capsule controller whose origin is at its feet.
    hr::GameObject* Capsule(const std::string& name, glm::vec3 feet) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetTag("Player");
        o->GetTransform().SetPosition(feet);
        o->AddComponent<hr::CharacterController>()->center = {0.0f, 1.0f, 0.0f};
        return o;
    }
    // The level flow controller with one joystick object in its character controls.
    game::GameManager* Manager() {
        hr::GameObject* o = engine.CreateObject("GameManager");
        auto* gm = o->AddComponent<game::GameManager>();
        // A bare controller for the operations only: no level of its own to start.
        gm->SetEnabled(false);
        joystick = engine.CreateObject("Joystick");
        gm->CharacterGUI.push_back(joystick);
        return gm;
    }

    // A sound manager with an effect source and the click, for the button handlers.
    void ClickSound() {
        hr::GameObject* o = engine.CreateObject("SoundManager");
        auto* sound = o->AddComponent<game::SoundManager>();
        sound->musicSource = engine.CreateObject("Music", o)->AddComponent<hr::AudioSource>();
        sound->soundSource = engine.CreateObject("Effects", o)->AddComponent<hr::AudioSource>();
        sound->clickSound = hr::AssetDatabase::Of(engine).AddClip("Click", 0.1f);
    }
    int Clicks() { return hr::test::OneShotsOf(engine, "Click"); }
    // Checks that each named press plays exactly one click.
    using Press = std::pair<const char*, std::function<void()>>;
    void ExpectOneClickEach(const std::vector<Press>& presses) {
        for (const auto& [name, press] : presses) {
            SCOPED_TRACE(name);
            const int before = Clicks();
            press();
            EXPECT_EQ(Clicks(), before + 1);
        }
    }

    hr::test::TestEngine engine;
    hr::InputSystem& input = hr::InputSystem::Of(engine);
    hr::ScriptInputDriver& script = input.AddDriver<hr::ScriptInputDriver>();
    hr::GameObject* joystick = nullptr;
};

}  // namespace playertest
