/*
 * Ties the game's time scale to whether the popup is enabled.
 */
#include "examples/demo/DemoPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoPopup> kDemoPopup("DemoPopup", [](auto& t) {
    t.Field("freezeTime", &DemoPopup::freezeTime);
    t.Operation("Close", &DemoPopup::Close);
});

}  // namespace

// Close does not touch the time scale itself: deactivating the object leads to OnDisable, which
// sets it to 1.
void DemoPopup::Close() {
    GetGameObject().SetActive(false);
}

void DemoPopup::OnEnable() {
    if (freezeTime) GetEngine().time.timeScale = 0.0f;
}

void DemoPopup::OnDisable() {
    if (freezeTime) GetEngine().time.timeScale = 1.0f;
}

}  // namespace demo
