/*
 * Decides whether a widget may be operated and remembers the last one tapped. BlockedReason is the
 * full test behind CanClick; a widget that passes it calls MarkSelected, which stores its object
 * in a module kept per engine.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace hr {
namespace {

const TypeRegistration<Selectable> kSelectable("Selectable", [](auto& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Operation("SetInteractable", &Selectable::SetInteractable);
});

// The per-engine record of the last widget tapped.
class Selection final : public EngineModule {
public:
    Ref<GameObject> current;
};

// Creates the record on first use, so even asking for the selection before any tap adds the
// module.
Selection& SelectionOf(Engine& engine) {
    if (auto* selection = engine.Module<Selection>()) return *selection;
    return engine.AddModule<Selection>();
}

}  // namespace

GameObject* Selectable::CurrentSelectedGameObject(Engine& engine) {
    return SelectionOf(engine).current.Get();
}

void Selectable::MarkSelected() {
    SelectionOf(GetEngine()).current = &GetGameObject();
}

bool Selectable::IsInteractable() const {
    // Narrower than CanClick: it ignores whether the object is active or the component enabled.
    return interactable && CanvasGroup::InteractableAt(GetGameObject());
}

std::string_view Selectable::BlockedReason() const {
    // The first failing check names the reason, so the specific causes come before the general
    // IsActiveAndEnabled test.
    if (!GetGameObject().ActiveInHierarchy()) return "its object is inactive";
    if (!Enabled()) return "the component is disabled";
    if (!IsActiveAndEnabled()) return "the component is not enabled yet";
    if (!interactable) return "it is not interactable";
    if (!CanvasGroup::InteractableAt(GetGameObject())) return "a CanvasGroup above it is not interactable";
    return {};
}

}  // namespace hr
