// UiPointer: a finger (or the mouse) on the screen-space UI, as a phone's touch input works it.
//
// Press at a point, move, release; points are screen pixels from the bottom-left corner of a screen of
// `screenSize`. A press on a slider or scrollbar sets it to the point and drags it; on a joystick it
// pushes the stick until release; letting go of a slider raises its onRelease. A release over the
// widget that was pressed taps it (a button clicks, a toggle flips) — unless the finger travelled far
// enough to turn the press into a drag of the scroll view under it. Taps go through Selectable's rules, so a
// refused tap does nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace hr {

class Engine;
class Joystick;
class ScrollRect;
class Selectable;

class UiPointer {
public:
    static constexpr float kDragStart = 12.0f;  // pixels of travel that make a press a drag

    // False when nothing of the UI caught the press (it reaches the world).
    bool Press(Engine& engine, glm::vec2 screenSize, glm::vec2 point);
    void Move(Engine& engine, glm::vec2 screenSize, glm::vec2 point);
    void Release(Engine& engine, glm::vec2 screenSize, glm::vec2 point);
    bool IsDown() const { return down_; }
    // The widget held down now (shown pressed), or null.
    Selectable* Pressed() const;

private:
    void Drag(Engine& engine, glm::vec2 screenSize, glm::vec2 point);

    bool down_ = false;
    bool dragging_ = false;  // the press became a scroll
    glm::vec2 start_{0.0f}, last_{0.0f};
    Ref<Selectable> widget_;
    Ref<ScrollRect> scroll_;
    Ref<Joystick> joystick_;
};

}  // namespace hr
