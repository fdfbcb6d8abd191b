// Shared by the level-runtime and fader tests: the level flow controller and the widgets it holds,
// built in code, with a fader on its popup canvas and a player that has an animation controller.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"
#include "game/presentation/Fader.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/HeardSounds.h"
#include "tests/support/TestEngine.h"

namespace leveltest {

// Frames of 0.05 s: waits of whole tenths end on exact frames.
constexpr float kDt = 0.05f;

class LevelSceneTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        hr::GameObject* o = engine.CreateObject("GameManager");
        gm = o->AddComponent<game::GameManager>();
        // A bare controller for the operations only: no level of its own to start.
        gm->SetEnabled(false);
        hud = engine.CreateObject("Hud");
        gm->PlayModeGUI.push_back(hud);
        joystick = engine.CreateObject("Joystick");
        gm->CharacterGUI.push_back(joystick);
        player = engine.CreateObject("Teacher");
        player->AddComponent<hr::Animator>();
        gm->player = player;
        camera = engine.CreateObject("MainCamera");
        camera->AddComponent<game::MainCamera>();
        gm->mainCamera = camera;

        popupCanvas = engine.CreateObject("PopupCanvas");
        gm->PopupCanvas = popupCanvas;
        hr::GameObject* box = engine.CreateObject("DialogBox", popupCanvas);
        gm->DialogBox = box;
        gm->Dialogtext = engine.CreateObject("Text", box)->AddComponent<hr::Text>();
        gm->NextBtn = Button("NextBtn", box);
        gm->D_OffBtn = Button("D_OffBtn", box);
        box->SetActive(false);
        hr::GameObject* coins = engine.CreateObject("CoinsBar");
        gm->coinsBar = coins->AddComponent<hr::Image>();

        hr::GameObject* overlay = engine.CreateObject("Fader", popupCanvas);
        fader = overlay->AddComponent<game::Fader>();
        fader->image = overlay->AddComponent<hr::Image>();
        // The controller wakes as its component is added; the fader hid its own object.
        ASSERT_EQ(game::GameManager::Instance().Get(), gm);
        ASSERT_EQ(game::Fader::Instance().Get(), fader);
        gm->levelCompleted.Add([this] { ++completions; });
    }

    hr::GameObject* Button(const std::string& name, hr::GameObject* parent) {
        hr::GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<hr::Button>();
        o->SetActive(false);
        return o;
    }
    hr::GameObject* Object(const std::string& name, bool active = true) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetActive(active);
        return o;
    }
    void Steps(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    void Seconds(double seconds, float dt = kDt) { Steps(static_cast<int>(seconds / dt + 0.5), dt); }
    // Taps a button object the way a player would: refused while it is inactive.
    static bool Tap(const hr::Ref<hr::GameObject>& button) {
        auto* b = button->GetComponent<hr::Button>();
        if (!b->CanClick()) return false;
        b->Click();
        return true;
    }
    static bool Active(const hr::Ref<hr::GameObject>& o) { return o->ActiveInHierarchy(); }

    // Solid ground `size` metres across (and 1 m deep) with its top at y = 0, for agents and balls.
    hr::GameObject* Floor(float size) {
        hr::GameObject* o = engine.CreateObject("Floor");
        o->GetTransform().SetPosition({0, -0.5f, 0});
        o->AddComponent<hr::BoxCollider>()->size = {size, 1, size};
        return o;
    }
    // A trigger volume of 2 m a side.
    hr::GameObject* Zone(const std::string& name, glm::vec3 at = {0, 0, 0}) {
        hr::GameObject* o = engine.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<hr::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return o;
    }
    // A small kinematic body moved by its transform, as the player, a pupil or the car.
    hr::GameObject* Mover(const std::string& name, const std::string& tag, glm::vec3 at = {-10, 0, 0}) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        o->AddComponent<hr::SphereCollider>()->radius = 0.4f;
        o->AddComponent<hr::Rigidbody>()->isKinematic = true;
        return o;
    }
    // Moves `mover` to `at` and runs a frame, so the physics step reports the entry.
    void MoveTo(hr::GameObject* mover, glm::vec3 at = {0, 0, 0}) {
        mover->GetTransform().SetPosition(at);
        Steps(1);
    }

    // The sound manager with its effect source and the clips the level pieces play.
    game::SoundManager* Sound() {
        auto& assets = hr::AssetDatabase::Of(engine);
        hr::GameObject* o = engine.CreateObject("SoundManager");
        auto* effects = engine.CreateObject("Effects", o)->AddComponent<hr::AudioSource>();
        auto* sound = o->AddComponent<game::SoundManager>();
        sound->soundSource = effects;
        sound->pickSound = assets.AddClip("Pick", 0.5f);
        sound->clickSound = assets.AddClip("Click", 0.1f);
        sound->popupSound = assets.AddClip("Popup", 0.5f);
        return sound;
    }
    // The clips started as one-shots so far, in order.
    std::vector<std::string> OneShots() { return hr::test::OneShots(engine); }
    bool FollowCameraOn() const { return camera->GetComponent<game::MainCamera>()->Enabled(); }

    hr::test::TestEngine engine;
    game::GameManager* gm = nullptr;
    game::Fader* fader = nullptr;
    hr::GameObject* hud = nullptr;
    hr::GameObject* joystick = nullptr;
    hr::GameObject* player = nullptr;
    hr::GameObject* camera = nullptr;
    hr::GameObject* popupCanvas = nullptr;
    int completions = 0;
};

}  // namespace leveltest
