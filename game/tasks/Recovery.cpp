#include "game/tasks/Recovery.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Recovery> kRecovery("Recovery", [](hr::TypeBuilder<Recovery>& t) {
    t.Field("FIllingBar", &Recovery::FIllingBar);
    t.Field("ObjectEnable", &Recovery::ObjectEnable);
    t.Field("ObjectDisable", &Recovery::ObjectDisable);
    t.Field("fillAmount", &Recovery::fillAmount);
});

}  // namespace

void Recovery::Update() {
    hr::Image& bar = *FIllingBar;
    // The image clamps its fill to 0..1, so the last step lands on exactly 1.
    if (bar.FillAmount() != 1.0f) bar.SetFillAmount(bar.FillAmount() + fillAmount);
    if (bar.FillAmount() != 1.0f) return;
    if (ObjectEnable) ObjectEnable->SetActive(true);
    if (ObjectDisable) ObjectDisable->SetActive(false);
    GetGameObject().SetActive(false);
}

}  // namespace game
