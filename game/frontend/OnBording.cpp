/*
 * Reads one saved value twice: Awake hides IAP while it is 0 or missing, and Start hides the
 * arrows when it is exactly 1. Neither switches anything on, so what is visible otherwise comes
 * from the scene.
 */
#include "game/frontend/OnBording.h"

#include "engine/serial/Registry.h"
#include "game/frontend/FrontEndPieces.h"

namespace game {
namespace {

const hr::TypeRegistration<OnBording> kOnBording("OnBording", [](auto& t) {
    t.Field("ArrowUI", &OnBording::ArrowUI);
    t.Field("IAP", &OnBording::IAP);
});

constexpr const char* kInfoOpened = "tutroilValue";

}  // namespace

void OnBording::Awake() {
    if (SavedInt(kInfoOpened, "OnBording").value_or(0) == 0)
        if (hr::GameObject* iap = IAP.Get()) iap->SetActive(false);
}

void OnBording::Start() {
    if (SavedInt(kInfoOpened, "OnBording").value_or(0) != 1) return;
    for (const hr::Ref<hr::Image>& arrow : ArrowUI)
        if (hr::Image* image = arrow.Get()) image->GetGameObject().SetActive(false);
}

}  // namespace game
