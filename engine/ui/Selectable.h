// Selectable: the base of widgets the player operates (buttons, toggles, sliders, scrollbars).
//
// A tap is taken only while the widget's object is active in the hierarchy, the component is enabled,
// `interactable` is set and no enabled CanvasGroup on the object or above it is non-interactable; a
// refused tap does nothing at all. Setting a value from code (SetIsOn, SetValue) is not a tap and ignores
// these rules. Events are raised guarded: a failing listener is logged with the widget and the caller
// carries on.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/serial/Event.h"

namespace hr {

class Selectable : public Component {
public:
    bool interactable = true;

    void SetInteractable(bool value) { interactable = value; }
    // The own flag together with every enclosing CanvasGroup.
    bool IsInteractable() const;
    // Why a tap would be refused now ("its object is inactive", ...), or empty when it would be taken.
    std::string_view BlockedReason() const;
    bool CanClick() const { return BlockedReason().empty(); }
    // A tap on the widget (the script's `click`); what it does depends on the widget.
    virtual void Click() {}
    // The object of the widget whose tap was taken last (what a click handler asks for as "the UI
    // object just pressed"); null before any tap and once that object is gone.
    static GameObject* CurrentSelectedGameObject(Engine& engine);

protected:
    // Records a taken tap as the current selection; widgets call it before raising their event.
    void MarkSelected();
    template <class... A>
    void Raise(const Signal<A...>& signal, const char* what, A... args) {
        GetEngine().Guard(this, what, [&] { signal.Invoke(args...); });
    }
};

}  // namespace hr
