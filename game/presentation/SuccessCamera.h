// SuccessCamera: the camera tour shown when a level is won, on the level flow controller's
// `successCamera` object (activated by the success routine). Each level names its start pose (the
// gameplay camera's, the car's, or its own) and a list of views; each view drifts the camera along
// a direction of its own axes while it looks at a target, slowing linearly from `value` to rest over
// 2 × `value` seconds of game time. The tour's progress is the saved "SuccessCameraCount", reset when
// the tour starts; the views' `value` fields are used up, so a second tour in the same loaded scene
// skips every view on its first frame.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/serial/Codec.h"

namespace game {

enum class CameraDirection : int { none = 0, right = 1, left = 2, up = 3, down = 4, forward = 5, back = 6 };

// One view of the tour.
struct CameraObject {
    hr::Ref<hr::GameObject> Target_;  // looked at while the view runs
    CameraDirection currentCameraDirection = CameraDirection::none;
    float value = 0.0f;  // starting speed (m/s); falls by 0.5 a second to 0
};

// The tour of one level.
struct LevelCamera {
    bool mainCamera = false;   // start from the gameplay camera's pose
    bool carCamera = false;    // else from the car's pose
    glm::vec3 position{0.0f};  // else from this pose
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float cameraWait = 0.0f;                  // not read
    std::vector<CameraObject> cameraObjects;  // the views, in order
};

struct ModeCamera {
    std::string modeName;
    std::vector<LevelCamera> levelCameras;  // indexed by level index
};

class SuccessCamera : public hr::Component {
public:
    std::vector<ModeCamera> modeCameras;  // indexed by mode index
    int userSelectedPosition = 0;         // 1..6: the direction of the first view for the two gameplay poses

    // 1 right, 2 left, 3 up, 5 forward, 4 and 6 back, for the current view; other values do nothing.
    void SetDirection(int value);

    void Start() override;
    void Update() override;

private:
    // The tour of the level being played; null (reported once) when the lists have no entry for it.
    LevelCamera* Tour();
    // The current view's index, or -1 when the tour is over (or the saved index is out of range).
    int CurrentView(const LevelCamera& tour) const;

    bool reported_ = false;
};

}  // namespace game

namespace hr {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::CameraDirection> {
    static constexpr const char* kind = "camera direction";
    static constexpr const char* names[] = {"none", "right", "left", "up", "down", "forward", "back"};
};
}  // namespace hr
