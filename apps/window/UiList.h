// UiList: what the window's "Game" panel shows — the live canvases' widgets as a flat list, in
// hierarchy order, each with its depth under its canvas.
//
// Only canvases that are active and enabled, and not inside another live canvas, start a list; inside,
// inactive objects and disabled components are left out. A widget's caption comes from its own Text and
// from child objects that hold nothing but a Text (those are not listed again); an Image on a widget's
// object is its look, not a separate picture. Toggles, sliders and scrollbars are drawn whole, so
// nothing below them is listed. Items point into the engine and are valid until the next frame or
// widget operation. Kept in the header, with no window library, so its tests build in every
// configuration.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hr::window {

struct UiItem {
    enum class Kind { Canvas, Text, Image, Button, Toggle, Slider, Scrollbar };
    Kind kind = Kind::Text;
    Component* component = nullptr;
    int depth = 0;                // levels below the canvas object (the canvas itself is 0)
    std::string caption;          // widgets: the caption texts joined, else the object's name
    const Image* look = nullptr;  // widgets: the Image on the same object, if any
    float alpha = 1.0f;           // what the enclosing CanvasGroups leave visible
};

namespace detail {

inline bool Live(const Component* c) {
    return c && c->IsActiveAndEnabled();
}

// A child that is only a caption: active, no children, and a live Text as its only component.
inline const Text* CaptionOf(const GameObject& child) {
    if (!child.ActiveInHierarchy() || !child.Children().empty() || child.Components().size() != 1)
        return nullptr;
    const Text* text = child.GetComponent<Text>();
    return Live(text) ? text : nullptr;
}

inline void AddCaption(std::string& caption, const Text& text) {
    if (text.text.empty()) return;
    if (!caption.empty()) caption += ' ';
    caption += text.text;
}

inline void Collect(const GameObject& object, int depth, std::vector<UiItem>& out);

inline void CollectWidget(const GameObject& object, Selectable& widget, UiItem::Kind kind, int depth,
                          std::vector<UiItem>& out, std::vector<const GameObject*>& captions) {
    UiItem item{kind, &widget, depth};
    for (const Text* t : object.GetComponents<Text>())
        if (Live(t)) AddCaption(item.caption, *t);
    for (const GameObject* child : object.Children()) {
        if (kind == UiItem::Kind::Button) {
            if (const Text* t = CaptionOf(*child)) {
                AddCaption(item.caption, *t);
                captions.push_back(child);
            }
        } else {
            // Drawn whole: every live text below is part of the caption.
            for (const Text* t : child->GetComponentsInChildren<Text>())
                if (Live(t)) AddCaption(item.caption, *t);
        }
    }
    if (item.caption.empty()) item.caption = object.Name();
    const Image* look = object.GetComponent<Image>();
    item.look = Live(look) ? look : nullptr;
    item.alpha = CanvasGroup::AlphaAt(object);
    out.push_back(std::move(item));
}

inline void Collect(const GameObject& object, int depth, std::vector<UiItem>& out) {
    if (!object.ActiveInHierarchy()) return;
    std::vector<const GameObject*> captions;  // children already shown as a widget's caption
    bool whole = false;                       // a widget drawn with everything below it
    Selectable* widget = nullptr;
    for (const auto& c : object.Components()) {
        if (!Live(c.get())) continue;
        if (auto* b = dynamic_cast<Button*>(c.get())) {
            CollectWidget(object, *b, UiItem::Kind::Button, depth, out, captions);
            widget = b;
        } else if (auto* t = dynamic_cast<Toggle*>(c.get())) {
            CollectWidget(object, *t, UiItem::Kind::Toggle, depth, out, captions);
            widget = t, whole = true;
        } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
            CollectWidget(object, *s, UiItem::Kind::Slider, depth, out, captions);
            widget = s, whole = true;
        } else if (auto* sb = dynamic_cast<Scrollbar*>(c.get())) {
            CollectWidget(object, *sb, UiItem::Kind::Scrollbar, depth, out, captions);
            widget = sb, whole = true;
        }
    }
    if (!widget) {
        float alpha = CanvasGroup::AlphaAt(object);
        for (const auto& c : object.Components()) {
            if (!Live(c.get())) continue;
            if (dynamic_cast<Text*>(c.get()))
                out.push_back({UiItem::Kind::Text, c.get(), depth, {}, nullptr, alpha});
            else if (dynamic_cast<Image*>(c.get()))
                out.push_back({UiItem::Kind::Image, c.get(), depth, {}, nullptr, alpha});
        }
    }
    if (whole) return;
    for (const GameObject* child : object.Children())
        if (std::find(captions.begin(), captions.end(), child) == captions.end())
            Collect(*child, depth + 1, out);
}

inline bool InsideLiveCanvas(const GameObject& object) {
    for (const GameObject* p = object.Parent(); p; p = p->Parent())
        for (const Canvas* c : p->GetComponents<Canvas>())
            if (Live(c)) return true;
    return false;
}

}  // namespace detail

// Every live top-level canvas in hierarchy order, each as a Canvas item followed by its widgets.
inline std::vector<UiItem> CollectUi(const Engine& engine) {
    std::vector<UiItem> out;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
        if (!detail::Live(canvas) || detail::InsideLiveCanvas(canvas->GetGameObject())) continue;
        out.push_back({UiItem::Kind::Canvas, canvas, 0, canvas->GetGameObject().Name()});
        detail::Collect(canvas->GetGameObject(), 0, out);
    }
    return out;
}

}  // namespace hr::window
