/*
 * Switches off the overlay canvas once, at scene start, preferring the scene's own reference to
 * the overlay's child 0.
 */
#include "game/frontend/CheckActiveLoading.h"

#include "engine/serial/Registry.h"
#include "game/frontend/AdLoad.h"

namespace game {
namespace {

const hr::TypeRegistration<CheckActiveLoading> kCheckActiveLoading("CheckActiveLoading", [](auto& t) {
    t.Field("LoadingCanvas", &CheckActiveLoading::LoadingCanvas);
});

}  // namespace

void CheckActiveLoading::Start() {
    AdLoad* overlay = AdLoad::Instance().Get();
    // Without a live overlay even a set LoadingCanvas is left as it is.
    if (!overlay) return;
    hr::GameObject* canvas = LoadingCanvas.Get();
    if (!canvas) canvas = overlay->GetGameObject().Child(0);
    if (canvas) canvas->SetActive(false);
}

}  // namespace game
