// Shared by the activity tests: a bare level flow controller with its joystick, popup canvas, main
// camera (follow camera and both camera swings, off) and the teacher tagged "Player" with an animation
// controller; the car with a rigid body and driving controls; walking the teacher into volumes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/DrivingControls.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace activitiestest {

constexpr glm::vec3 kAway{0.0f, 0.0f, -20.0f};

class ActivityTest : public taskstest::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        dt = 0.02f;  // waits of hundredths end on whole frames
        gm = engine.CreateObject("GameManager")->AddComponent<game::GameManager>();
        gm->SetEnabled(false);
        joystick = engine.CreateObject("Joystick");
        gm->CharacterGUI.push_back(joystick);
        popups = engine.CreateObject("PopupCanvas");
        popups->SetActive(false);
        gm->PopupCanvas = popups;
        camera = engine.CreateObject("MainCamera");
        follow = camera->AddComponent<game::MainCamera>();
        swingLeft = camera->AddComponent<game::CameraMoveLeft>();
        swingRight = camera->AddComponent<game::CameraMoveRight>();
        swingLeft->SetEnabled(false);
        swingRight->SetEnabled(false);
        gm->mainCamera = camera;
        teacher = engine.CreateObject("Teacher");
        teacher->SetTag("Player");
        teacher->GetTransform().SetPosition(kAway);
        teacher->AddComponent<hr::CharacterController>()->center = {0, 1, 0};
        animator = teacher->AddComponent<hr::Animator>();
        gm->player = teacher;
        follow->target = teacher;
    }

    // A trigger volume standing on the floor at `at`, 2 m each way.
    hr::GameObject* Spot(const std::string& name, glm::vec3 at = {0, 0, 0}) {
        return Volume(name, at + glm::vec3(0, 1, 0), {2, 2, 2});
    }
    // Two frames: the one she enters in, and the first she stays in.
    void WalkTo(glm::vec3 at) {
        teacher->GetTransform().SetPosition(at);
        Steps(2);
    }
    void WalkInto(const hr::GameObject* spot) {
        WalkTo(spot->GetTransform().Position() - glm::vec3(0, 1, 0));
    }
    void WalkOut() { WalkTo(kAway); }

    // The player's car: a kinematic body with its driving controls, given to the controller.
    hr::GameObject* Car(glm::vec3 at) {
        hr::GameObject* car = Mover("Car", "Player", at);
        body = car->GetComponent<hr::Rigidbody>();
        body->drag = 0.05f;
        controls = car->AddComponent<hr::DrivingControls>();
        gm->car = car;
        gm->TorqCanvas = controls;
        return car;
    }

    game::GameManager* gm = nullptr;
    hr::GameObject* joystick = nullptr;
    hr::GameObject* popups = nullptr;
    hr::GameObject* camera = nullptr;
    game::MainCamera* follow = nullptr;
    game::CameraMoveLeft* swingLeft = nullptr;
    game::CameraMoveRight* swingRight = nullptr;
    hr::GameObject* teacher = nullptr;
    hr::Animator* animator = nullptr;
    hr::Rigidbody* body = nullptr;
    hr::DrivingControls* controls = nullptr;
};

}  // namespace activitiestest
