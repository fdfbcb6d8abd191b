#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hr {
namespace {

// An object's place: its rectangle in its own layout units, and how those map to the screen
// (screen = local * scale + offset; scales and offsets compose down the hierarchy).
struct Frame {
    const GameObject* object = nullptr;
    UiRect local;
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<UiRect> clip;
    const Slider* slider = nullptr;  // the nearest slider on the object or above, whose parts it may hold
    bool sliderVertical = false;     // that slider runs along its taller side
    const Toggle* toggle = nullptr;  // the nearest toggle on the object or above

    UiRect Screen() const {
        glm::vec2 a = local.min * scale + offset, b = local.max * scale + offset;
        return {glm::min(a, b), glm::max(a, b)};
    }
};

UiRect Intersect(const UiRect& a, const UiRect& b) {
    glm::vec2 min = glm::max(a.min, b.min);
    return {min, glm::max(min, glm::min(a.max, b.max))};
}

void ApplyGroups(const GameObject& object, Frame& frame) {
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        frame.alpha *= group->alpha;
        frame.blocksRaycasts = frame.blocksRaycasts && group->blocksRaycasts;
    }
}

// The screen-space canvas whose layout `object` belongs to (the topmost Canvas on it or above it);
// null when there is none or it is a world-space canvas.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root && root->renderMode == RenderMode::ScreenSpaceOverlay ? root : nullptr;
}

Frame RootFrame(const Canvas& canvas, glm::vec2 screenSize) {
    Frame frame;
    frame.object = &canvas.GetGameObject();
    float scale = canvas.ScaleFactor(screenSize);
    frame.local = {glm::vec2(0.0f), screenSize / scale};
    frame.scale = glm::vec2(scale);
    ApplyGroups(*frame.object, frame);
    return frame;
}

// A scroll view above `child` (in `ancestors`) that scrolls it places it by its position: along an axis
// where the content is larger than the view, position 0 lines up the content's left (bottom) edge with
// the view's and 1 its right (top) edge.
void Scroll(const std::vector<Frame>& ancestors, const GameObject& child, Frame& frame) {
    for (const Frame& above : ancestors) {
        for (const ScrollRect* scroll : above.object->GetComponents<ScrollRect>()) {
            if (scroll->content.Get() != &child) continue;
            UiRect view = above.Screen(), content = frame.Screen();
            glm::vec2 spare = content.Size() - view.Size();
            glm::vec2 shift{0.0f};
            if (spare.x > 0.0f)
                shift.x = view.min.x - scroll->horizontalNormalizedPosition * spare.x - content.min.x;
            if (spare.y > 0.0f)
                shift.y = view.max.y + (1.0f - scroll->verticalNormalizedPosition) * spare.y - content.max.y;
            frame.offset += shift;
            return;
        }
    }
}

// A slider's fill runs from the start of its parent to the value and its handle stands at the value,
// along the slider's axis; anything else keeps its own anchors.
UiRect PlaceChild(const Frame& parent, const GameObject& child, const RectTransform* rt) {
    if (!rt) return parent.local;
    const Slider* slider = parent.slider;
    if (!slider || (slider->fillRect.Get() != &child && slider->handleRect.Get() != &child))
        return rt->LayOut(parent.local);
    const int axis = parent.sliderVertical ? 1 : 0;
    const float t = slider->NormalizedValue();
    glm::vec2 min = rt->anchorMin, max = rt->anchorMax;
    if (slider->fillRect.Get() == &child) {
        min[axis] = 0.0f;
        max[axis] = t;
    } else {
        min[axis] = max[axis] = t;
    }
    return rt->LayOut(parent.local, min, max);
}

Frame ChildFrame(const std::vector<Frame>& ancestors, const GameObject& child) {
    const Frame& parent = ancestors.back();
    Frame frame;
    frame.object = &child;
    const RectTransform* rt = child.GetComponent<RectTransform>();
    frame.local = PlaceChild(parent, child, rt);
    frame.slider = parent.slider;
    frame.sliderVertical = parent.sliderVertical;
    if (const Slider* slider = child.GetComponent<Slider>()) {
        frame.slider = slider;
        frame.sliderVertical = frame.local.Size().y > frame.local.Size().x;
    }
    frame.toggle = parent.toggle;
    if (const Toggle* toggle = child.GetComponent<Toggle>()) frame.toggle = toggle;
    glm::vec2 pivot = frame.local.min + frame.local.Size() * (rt ? rt->pivot : glm::vec2(0.5f));
    glm::vec3 position = child.GetTransform().LocalPosition(), scale = child.GetTransform().LocalScale();
    glm::vec2 k{scale.x, scale.y};
    frame.scale = parent.scale * k;
    frame.offset = parent.offset + parent.scale * (pivot + glm::vec2(position.x, position.y) - k * pivot);
    frame.alpha = parent.alpha;
    frame.blocksRaycasts = parent.blocksRaycasts;
    ApplyGroups(child, frame);
    // A toggle's check mark shows only while it is on.
    if (parent.toggle && parent.toggle->graphic.Get() == &child && !parent.toggle->IsOn()) frame.alpha = 0.0f;
    frame.clip = parent.clip;
    if (parent.object->GetComponent<ScrollRect>())
        frame.clip = parent.clip ? Intersect(*parent.clip, parent.Screen()) : parent.Screen();
    Scroll(ancestors, child, frame);
    return frame;
}

// A nested canvas that is disabled hides its subtree; a nested world-space one is not on the screen.
bool HiddenCanvas(const GameObject& object) {
    for (const Canvas* c : object.GetComponents<Canvas>())
        if (!c->Enabled() || c->renderMode != RenderMode::ScreenSpaceOverlay) return true;
    return false;
}

void Collect(std::vector<Frame>& stack, const Canvas& canvas, std::vector<UiElement>& out) {
    const Frame& frame = stack.back();
    out.push_back({const_cast<GameObject*>(frame.object), &canvas, frame.Screen(), frame.scale, frame.alpha,
                   frame.blocksRaycasts, frame.clip});
    for (const GameObject* child : frame.object->Children()) {
        if (!child->ActiveInHierarchy() || HiddenCanvas(*child)) continue;
        stack.push_back(ChildFrame(stack, *child));
        Collect(stack, canvas, out);
        stack.pop_back();
    }
}

template <class T>
T* LiveComponent(const GameObject& object) {
    for (T* c : object.GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool CatchesTaps(const GameObject& object) {
    for (const Image* image : object.GetComponents<Image>())
        if (image->IsActiveAndEnabled() && image->raycastTarget) return true;
    for (const Text* text : object.GetComponents<Text>())
        if (text->IsActiveAndEnabled() && text->raycastTarget) return true;
    return LiveComponent<Selectable>(object) || LiveComponent<ScrollRect>(object) ||
           LiveComponent<Joystick>(object);
}

}  // namespace

std::vector<UiElement> UiLayout::LayOut(const Engine& engine, glm::vec2 screenSize) {
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : engine.FindObjectsOfType<Canvas>())
        if (canvas->IsActiveAndEnabled() && RootCanvasOf(canvas->GetGameObject()) == canvas)
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiElement> out;
    std::vector<Frame> stack;
    for (const Canvas* canvas : roots) {
        stack.assign(1, RootFrame(*canvas, screenSize));
        Collect(stack, *canvas, out);
    }
    return out;
}

std::optional<UiRect> UiLayout::ScreenRect(const GameObject& object, glm::vec2 screenSize) {
    const Canvas* root = RootCanvasOf(object);
    if (!root) return std::nullopt;
    std::vector<const GameObject*> chain;  // below the root, down to the object
    for (const GameObject* o = &object; o != &root->GetGameObject(); o = o->Parent())
        chain.push_back(o);
    std::vector<Frame> stack{RootFrame(*root, screenSize)};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const Canvas* nested : (*it)->GetComponents<Canvas>())
            if (nested->renderMode != RenderMode::ScreenSpaceOverlay) return std::nullopt;
        stack.push_back(ChildFrame(stack, **it));
    }
    return stack.back().Screen();
}

UiHit UiLayout::HitTest(const std::vector<UiElement>& elements, glm::vec2 point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->Shows(point) || !CatchesTaps(*it->object)) continue;
        UiHit hit;
        hit.object = it->object;
        // Up to the canvas: the nearest widget takes taps, the nearest scroll view drags.
        for (GameObject* o = it->object; o; o = o->Parent()) {
            if (!hit.widget) hit.widget = LiveComponent<Selectable>(*o);
            if (!hit.scrollRect) hit.scrollRect = LiveComponent<ScrollRect>(*o);
            if (o == &it->canvas->GetGameObject()) break;
        }
        return hit;
    }
    return {};
}

Selectable* UiLayout::WidgetAt(const Engine& engine, glm::vec2 screenSize, glm::vec2 point) {
    Selectable* widget = HitTest(LayOut(engine, screenSize), point).widget;
    return widget && widget->CanClick() ? widget : nullptr;
}

}  // namespace hr
