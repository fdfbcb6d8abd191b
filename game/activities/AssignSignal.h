// AssignSignal: a signal shown over a shared sign for 2 s each time its object is activated (a coach's
// whistle, a start light). The sign always faces the main camera. When several signals share the sign,
// the latest keeps it: an earlier one whose picture has been replaced leaves the sign up.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class AssignSignal : public hr::Component {
public:
    const hr::Sprite* img = nullptr;     // the signal's picture
    hr::Ref<hr::GameObject> SignalCanv;  // the sign; its first child's image shows the picture

    void OnEnable() override;
    void Update() override;

private:
    hr::Task ShowSignal();
};

}  // namespace game
