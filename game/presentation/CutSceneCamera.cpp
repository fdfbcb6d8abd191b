/*
 * Pushes its object forward each frame while a coroutine counts down to switching that object off.
 * Start launches EndShot; Update shares no state with it and simply moves the object whenever
 * `forward` is set.
 */
#include "game/presentation/CutSceneCamera.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<CutSceneCamera> kCutSceneCamera(
    "CutSceneCamera", [](hr::TypeBuilder<CutSceneCamera>& t) {
        t.Field("scenetime", &CutSceneCamera::scenetime);
        t.Field("up", &CutSceneCamera::up);
        t.Field("down", &CutSceneCamera::down);
        t.Field("back", &CutSceneCamera::back);
        t.Field("forward", &CutSceneCamera::forward);
        t.Field("valueup", &CutSceneCamera::valueup);
        t.Field("valuedown", &CutSceneCamera::valuedown);
        t.Field("valueback", &CutSceneCamera::valueback);
        t.Field("valueforward", &CutSceneCamera::valueforward);
        t.Field("MainCamera_", &CutSceneCamera::MainCamera_);
    });

}  // namespace

void CutSceneCamera::Start() {
    StartCoroutine(EndShot(), "CutSceneCamera");
}

hr::Task CutSceneCamera::EndShot() {
    co_await hr::WaitSeconds(scenetime);
    GetGameObject().SetActive(false);
}

void CutSceneCamera::Update() {
    // Scaling by delta time keeps the dolly's pace independent of frame rate: a valueup of 2 moves
    // the object 0.04 m in a 0.02 s frame.
    if (forward) GetTransform().Translate({0.0f, 0.0f, GetEngine().time.deltaTime * valueup});
}

}  // namespace game
