// Shared by the activity tests: the teacher's bare level with a popup canvas and both camera swings
// (off); the car with a rigid body and driving controls; walking the teacher into volumes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/DrivingControls.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace activitiestest {

using taskstest::kAway;

class ActivityTest : public taskstest::TeacherTest {
protected:
    void SetUp() override {
        TeacherTest::SetUp();
        popups = engine.CreateObject("PopupCanvas");
        popups->SetActive(false);
        gm->PopupCanvas = popups;
        swingLeft = camera->AddComponent<game::CameraMoveLeft>();
        swingRight = camera->AddComponent<game::CameraMoveRight>();
        swingLeft->SetEnabled(false);
        swingRight->SetEnabled(false);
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

    hr::GameObject* popups = nullptr;
    game::CameraMoveLeft* swingLeft = nullptr;
    game::CameraMoveRight* swingRight = nullptr;
    hr::Rigidbody* body = nullptr;
    hr::DrivingControls* controls = nullptr;
};

}  // namespace activitiestest
