/*
 * Turns a press, its moves and its release into work for widgets. Press lays out the UI, hit-tests
 * the point and keeps what it caught in three references. Drag, which runs in all three calls,
 * acts on those captured targets and not on what lies under the finger now: the joystick first,
 * then a slider or scrollbar, then the scroll view. Release drags once more, drops the references
 * and then decides whether anything is clicked.
 */
#include "engine/ui/UiPointer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace hr {
namespace {

// The fraction of `object`'s rectangle along its long side at which `point` lies.
float FractionAlong(const GameObject& object, glm::vec2 screenSize, glm::vec2 point, bool& ok) {
    std::optional<UiRect> rect = UiLayout::ScreenRect(object, screenSize);
    ok = rect && rect->Size().x > 0.0f && rect->Size().y > 0.0f;
    if (!ok) return 0.0f;
    glm::vec2 size = rect->Size();
    // A square counts as horizontal. The result is not clamped: on a bar 200 pixels wide starting
    // at x = 100, a point at x = 150 gives 0.25 and one at x = 80 gives -0.1.
    return size.y > size.x ? (point.y - rect->min.y) / size.y : (point.x - rect->min.x) / size.x;
}

Joystick* JoystickAt(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        for (Joystick* j : o->GetComponents<Joystick>())
            if (j->IsActiveAndEnabled()) return j;
    return nullptr;
}

}  // namespace

bool UiPointer::Press(Engine& engine, glm::vec2 screenSize, glm::vec2 point) {
    UiHit hit = UiLayout::HitTest(UiLayout::LayOut(engine, screenSize), point);
    down_ = true;
    dragging_ = false;
    start_ = last_ = point;
    // A widget that refuses clicks is not held, so a drag begun on it can still move the scroll
    // view, while the press still counts as caught.
    widget_ = Ref<Selectable>(hit.widget && hit.widget->CanClick() ? hit.widget : nullptr);
    scroll_ = Ref<ScrollRect>(hit.scrollRect);
    joystick_ = Ref<Joystick>(JoystickAt(hit.object));
    Drag(engine, screenSize, point);
    return hit.object != nullptr;
}

void UiPointer::Move(Engine& engine, glm::vec2 screenSize, glm::vec2 point) {
    if (!down_) return;
    Drag(engine, screenSize, point);
}

void UiPointer::Drag(Engine& engine, glm::vec2 screenSize, glm::vec2 point) {
    // A held stick takes the whole gesture: no slider or scroll view moves while it is held.
    if (Joystick* stick = joystick_.Get()) {
        if (std::optional<UiRect> rect = UiLayout::ScreenRect(stick->GetGameObject(), screenSize)) {
            glm::vec2 half = rect->Size() * 0.5f;
            if (half.x > 0.0f && half.y > 0.0f) {
                // The knob is placed in canvas units: the rectangle's pixels over the canvas scale.
                glm::vec2 scale = glm::vec2(1.0f);
                for (const UiElement& e : UiLayout::LayOut(engine, screenSize))
                    if (e.object == &stick->GetGameObject()) scale = e.scale;
                // The centre gives 0 and the rectangle's edge 1 on each axis; a finger beyond the
                // edge gives more than 1.
                stick->Push((point - rect->Center()) / half, half / scale);
            }
        }
        last_ = point;
        return;
    }
    Selectable* widget = widget_.Get();
    bool ok = false;
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        float t = FractionAlong(slider->GetGameObject(), screenSize, point, ok);
        if (ok && slider->CanClick()) slider->SetNormalizedValue(t);
    } else if (auto* bar = dynamic_cast<Scrollbar*>(widget)) {
        float t = FractionAlong(bar->GetGameObject(), screenSize, point, ok);
        if (ok && bar->CanClick()) bar->SetValue(t);
    } else if (ScrollRect* scroll = scroll_.Get()) {
        if (!dragging_ && glm::length(point - start_) >= kDragStart) dragging_ = true;
        std::optional<UiRect> view = UiLayout::ScreenRect(scroll->GetGameObject(), screenSize);
        GameObject* content = scroll->content.Get();
        std::optional<UiRect> inside = content ? UiLayout::ScreenRect(*content, screenSize) : std::nullopt;
        if (dragging_ && view && inside) {
            // Pixels are divided by the overhang to get a normalized step, negated so the content
            // follows the finger. With content 1000 high in a view of 400, moving up 60 gives -60
            // / 600 = -0.1. An axis without overhang stays at 0.
            glm::vec2 spare = inside->Size() - view->Size(), moved = point - last_, delta{0.0f};
            for (int axis = 0; axis < 2; ++axis)
                if (spare[axis] > 0.0f) delta[axis] = -moved[axis] / spare[axis];
            scroll->Scroll(delta);
        }
    }
    last_ = point;
}

void UiPointer::Release(Engine& engine, glm::vec2 screenSize, glm::vec2 point) {
    if (!down_) return;
    Move(engine, screenSize, point);
    down_ = false;
    if (Joystick* stick = joystick_.Get()) stick->Release();
    Selectable* widget = widget_.Get();
    // The state is cleared before any callback runs, so a handler that queries this pointer finds
    // it already released.
    widget_.Reset();
    scroll_.Reset();
    joystick_.Reset();
    if (auto* slider = dynamic_cast<Slider*>(widget)) {
        slider->onRelease.Invoke();
        return;
    }
    if (!widget || dragging_ || dynamic_cast<Scrollbar*>(widget)) return;
    // A tap counts only where it began: sliding off a button and letting go cancels it.
    if (UiLayout::HitTest(UiLayout::LayOut(engine, screenSize), point).widget == widget) widget->Click();
}

Selectable* UiPointer::Pressed() const {
    return down_ && !dragging_ ? widget_.Get() : nullptr;
}

}  // namespace hr
