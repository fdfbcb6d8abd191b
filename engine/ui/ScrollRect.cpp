/*
 * Keeps a scroll position and up to two scrollbars in step. The setters, Scroll and the scrollbar
 * listeners all go through Move, which stores the position, pushes it to the bars, reads back what
 * they accepted and raises one event. OnEnable connects the bars and OnDisable disconnects them,
 * so bars are driven only between the two.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Scrollbar.h"

namespace hr {
namespace {

const TypeRegistration<ScrollRect> kScrollRect("ScrollRect", [](auto& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    t.Field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
    t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
    t.Operation("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    t.Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
});

}  // namespace

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    Move(position, true, true);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    // The 0 is a filler: Move skips the axis whose flag is false.
    Move({position, 0.0f}, true, false);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    Move({0.0f, position}, false, true);
}

void ScrollRect::Scroll(glm::vec2 delta) {
    if (!IsActiveAndEnabled()) return;
    // The horizontal and vertical flags restrict drags only; the setters above move their axes
    // regardless.
    Move(NormalizedPosition() + delta, horizontal, vertical);
}

void ScrollRect::Move(glm::vec2 position, bool moveX, bool moveY) {
    glm::vec2 before = NormalizedPosition();
    bool move[2] = {moveX, moveY};
    for (int axis = 0; axis < 2; ++axis) {
        if (!move[axis]) continue;
        Axis(axis) = position[axis];
        // Uses the bar recorded by OnEnable, not the public field, so a bar assigned later is not
        // driven until the view is enabled again.
        Scrollbar* bar = IsActiveAndEnabled() ? listenedBar_[axis].Get() : nullptr;
        if (!bar) continue;
        // SetValue raises the bar's event, which runs the listener added in OnEnable; with this
        // flag set the listener returns instead of calling Move again.
        pushing_ = true;
        bar->SetValue(Axis(axis));
        pushing_ = false;
        // A stepped bar may have settled elsewhere: with 5 steps, 0.3 becomes 0.25, and the view
        // takes that.
        Axis(axis) = bar->Value();
    }
    glm::vec2 after = NormalizedPosition();
    // Compared once after both axes, so a diagonal move raises a single event and a move that a
    // bar snaps back to the old position raises none.
    if (after == before) return;
    GetEngine().Guard(this, "onValueChanged", [&] { onValueChanged.Invoke(after); });
}

void ScrollRect::OnEnable() {
    Ref<Scrollbar> bars[2] = {horizontalScrollbar, verticalScrollbar};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis].Get();
        if (!bar) continue;
        // Written directly rather than through Move, so taking over the bar's position on enable
        // raises no event.
        Axis(axis) = bar->Value();
        listenedBar_[axis] = bar;
        // The listener holds a Ref and checks it on each call, as the bar may outlive this view.
        listenerId_[axis] = bar->onValueChanged.AddListener([self = Ref<ScrollRect>(this), axis](float v) {
            ScrollRect* rect = self.Get();
            if (!rect || rect->pushing_ || !rect->IsActiveAndEnabled()) return;
            if (axis == 0)
                rect->SetHorizontalNormalizedPosition(v);
            else
                rect->SetVerticalNormalizedPosition(v);
        });
    }
}

void ScrollRect::OnDisable() {
    for (int axis = 0; axis < 2; ++axis) {
        // Each id belongs to the bar recorded with it; the public field may name another bar by
        // now.
        if (Scrollbar* bar = listenedBar_[axis].Get()) bar->onValueChanged.RemoveListener(listenerId_[axis]);
        listenedBar_[axis].Reset();
        listenerId_[axis] = 0;
    }
}

}  // namespace hr
