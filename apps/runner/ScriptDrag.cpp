// The script's `drag PATH VALUE` and `release PATH`: a finger that takes hold of a slider or a
// scrollbar, moves it to VALUE (in the slider's own range; a scrollbar's is 0..1) and lets go. The
// widget must take a finger as a tap would (active, enabled, interactable); the value changes, and
// value-changed is raised, as a drag raises them. While held, further drags move it on; `release`
// lets go of a held widget (an error for one that is not held), and a slider hears it let go.
#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "apps/runner/ScriptExpect.h"
#include "apps/runner/ScriptInternal.h"
#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace hr {
namespace {

// The widgets the script holds, kept with the engine so they go with it.
class HeldWidgets final : public EngineModule {
public:
    static HeldWidgets& Of(Engine& engine) {
        if (auto* held = engine.Module<HeldWidgets>()) return *held;
        return engine.AddModule<HeldWidgets>();
    }
    std::vector<Ref<Selectable>> widgets;
};

bool FindWidget(ScriptCall& call, const std::string& path, Selectable*& out, std::string& error) {
    GameObject* object = call.runner.GetEngine().Find(path);
    if (!object || object->IsDestroyed()) {
        error = "there is no object '" + path + "'";
        return false;
    }
    out = object->GetComponent<Slider>();
    if (!out) out = object->GetComponent<Scrollbar>();
    if (!out) {
        error = "'" + path + "' has no Slider or Scrollbar";
        return false;
    }
    return true;
}

bool CommandDrag(ScriptCall& call, std::string& error) {
    if (call.args.size() != 2) {
        error = "usage: drag PATH VALUE";
        return false;
    }
    const std::string& path = call.args[0].text;
    Selectable* widget = nullptr;
    if (!FindWidget(call, path, widget, error)) return false;
    double value = 0;
    if (!detail::ParseDouble(call.args[1].text, value)) {
        error = "expected a number to drag to, not '" + call.args[1].text + "'";
        return false;
    }
    if (!widget->GetGameObject().ActiveInHierarchy()) {
        error = "'" + path + "' is inactive: " + InactiveReason(widget->GetGameObject());
        return false;
    }
    if (std::string_view why = widget->BlockedReason(); !why.empty()) {
        error = "'" + path + "' does not take the finger: " + std::string(why);
        return false;
    }
    float lo = 0.0f, hi = 1.0f;
    auto* slider = dynamic_cast<Slider*>(widget);
    if (slider)
        lo = std::min(slider->minValue, slider->maxValue), hi = std::max(slider->minValue, slider->maxValue);
    if (value < lo || value > hi) {
        error = fmt::format("{} is outside the {}'s range {}..{}", call.args[1].text,
                            slider ? "slider" : "scrollbar", lo, hi);
        return false;
    }
    auto& held = HeldWidgets::Of(call.runner.GetEngine()).widgets;
    if (std::find(held.begin(), held.end(), widget) == held.end()) held.emplace_back(widget);
    if (slider)
        slider->SetValue(static_cast<float>(value));
    else
        static_cast<Scrollbar*>(widget)->SetValue(static_cast<float>(value));
    return true;
}

bool CommandRelease(ScriptCall& call, std::string& error) {
    if (call.args.size() != 1) {
        error = "usage: release PATH";
        return false;
    }
    const std::string& path = call.args[0].text;
    Selectable* widget = nullptr;
    if (!FindWidget(call, path, widget, error)) return false;
    auto& held = HeldWidgets::Of(call.runner.GetEngine()).widgets;
    std::erase_if(held, [](const Ref<Selectable>& r) { return !r; });
    auto it = std::find(held.begin(), held.end(), widget);
    if (it == held.end()) {
        error = "'" + path + "' is not held (drag it first)";
        return false;
    }
    held.erase(it);
    // Letting go is what a slider that springs back listens for, as it is under a real finger.
    if (auto* slider = dynamic_cast<Slider*>(widget)) slider->onRelease.Invoke();
    return true;
}

const ScriptCommandRegistration kDrag("drag", CommandDrag);
const ScriptCommandRegistration kRelease("release", CommandRelease);

}  // namespace
}  // namespace hr
