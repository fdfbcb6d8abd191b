/*
 * Combines the canvas groups on an object and its parents in one walk up the parent chain. The two
 * yes/no queries stop at the first enabled group that says no, while the alpha query borrows the
 * same walk to multiply. Where no enabled group is met, the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<CanvasGroup> kCanvasGroup("CanvasGroup", [](auto& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Operation("SetAlpha", &CanvasGroup::SetAlpha);
    t.Operation("SetInteractable", &CanvasGroup::SetInteractable);
    t.Operation("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
});

// True when every enabled group from `object` up to the root passes `test`.
template <class Test>
bool AllGroups(const GameObject& object, Test test) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !test(*g)) return false;
    return true;
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    AllGroups(object, [&](const CanvasGroup& g) {
        // Passing every group keeps the walk going to the root; alphas of 0.5 and 0.4 give 0.2.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace hr
