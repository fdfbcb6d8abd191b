// The camera swing that tasks switch on while the player performs them: enabled on the main camera
// object, it swings out around the player's camera target for 0.5 s, holds until FunStopChat, swings
// back for 0.5 s and hands over to the follow camera. CameraMoveLeft and CameraMoveRight orbit in
// opposite directions; this is what they share.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class CameraSwing : public hr::Component {
public:
    hr::Ref<hr::GameObject> Target_;  // the player's camera target, looked up when enabled
    bool stop = false;                // swinging back
    bool once = false;                // the swing has started
    bool hold = false;                // holding still out there
    bool chat = false;                // no effect on the motion

    // The swing returns; 0.5 s later this component is off and the follow camera on.
    void FunStopChat();
    // Starts the swing out again.
    void CameraMove();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // degreesPerSecond: the orbit about the world up axis while swinging out (positive turns left).
    explicit CameraSwing(float degreesPerSecond) : orbitRate_(degreesPerSecond) {}
    // What else the end of a swing clears, beside `stop`.
    virtual void OnSwingBack() {}

private:
    hr::Task MoveOut();
    // One frame of the swing; -1 runs it backwards.
    void Swing(float direction);

    float orbitRate_;
};

}  // namespace game
