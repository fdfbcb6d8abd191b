// StartTest: the walk to the front of the class that starts a test. When the player walks in, a
// second later the screen fades, the class camera takes over from the main camera and a few scene
// objects go; 4 s later the projector shows the test, whose own activity ends the level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class StartTest : public hr::Component {
public:
    hr::Ref<hr::GameObject> ProjectorTest;          // the test shown at the end
    hr::Ref<hr::GameObject> SceneCamera;            // the class camera
    std::vector<hr::Ref<hr::GameObject>> Disables;  // deactivated with the camera change

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task StartingTestScene();

    bool started_ = false;
};

}  // namespace game
