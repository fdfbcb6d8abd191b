// ScrollRect: a scroll view over a content object, its position given as fractions 0..1 per axis
// (horizontal 0 = left end, vertical 1 = top end).
//
// onValueChanged is raised with the new position whenever it changes. While the scroll view is active
// and enabled it is kept in step with its optional scrollbars both ways: moving the view moves the bar,
// moving the bar (a drag, or code) moves the view, and a stepped bar has the last word on the position.
// On enable the view takes the bars' positions. A disabled scroll view neither follows nor drives them,
// and Scroll (a drag) does nothing. Scrollbar references are read on enable.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/serial/Event.h"
#include "engine/ui/UnitFloat.h"

namespace hr {

class GameObject;
class Scrollbar;

class ScrollRect : public Component {
public:
    Ref<GameObject> content;  // the scrolled object (its layout is the window's business)
    bool horizontal = true;   // whether a drag may move it sideways
    bool vertical = true;     // whether a drag may move it up and down
    UnitFloat horizontalNormalizedPosition = 0.0f;
    UnitFloat verticalNormalizedPosition = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;  // optional
    Ref<Scrollbar> verticalScrollbar;    // optional
    Signal<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const {
        return {horizontalNormalizedPosition, verticalNormalizedPosition};
    }
    void SetNormalizedPosition(glm::vec2 position);
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);
    // A drag by the player, in fractions of the range: only along the allowed axes, only while enabled.
    void Scroll(glm::vec2 delta);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Move(glm::vec2 position, bool moveX, bool moveY);
    UnitFloat& Axis(int axis) {
        return axis == 0 ? horizontalNormalizedPosition : verticalNormalizedPosition;
    }

    // The bars listened to since OnEnable, with the listener ids to remove on disable.
    Ref<Scrollbar> listenedBar_[2];
    std::uint64_t listenerId_[2] = {0, 0};
    bool pushing_ = false;  // moving the bars ourselves: their echo is not a new move
};

}  // namespace hr
