/*
 * Runs a one-time, timed scene change: the trigger sets started_, which nothing here resets, and
 * the coroutine does the rest.
 */
#include "game/activities/StartTest.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<StartTest> kStartTest("StartTest", [](auto& t) {
    t.Field("ProjectorTest", &StartTest::ProjectorTest);
    t.Field("SceneCamera", &StartTest::SceneCamera);
    t.Field("Disables", &StartTest::Disables);
});

}  // namespace

void StartTest::OnTriggerEnter(hr::Collider& other) {
    // Once: walking out and in again during the fade must not start a second scene.
    if (!other.GetGameObject().CompareTag("Player") || started_) return;
    started_ = true;
    StartCoroutine(StartingTestScene(), "StartingTestScene");
}

hr::Task StartTest::StartingTestScene() {
    co_await hr::WaitSeconds(1.0);
    GameManager& gm = *GameManager::Instance();
    gm.FadeInOut();
    co_await hr::WaitSeconds(1.0);
    // No wait separates the camera swap from the deactivated objects, so they change together, a
    // second after the fade was started.
    gm.mainCamera->SetActive(false);
    SceneCamera->SetActive(true);
    hr::SetActiveAll(Disables, false);
    co_await hr::WaitSeconds(4.0);
    // Counted from the entry, the fade starts at 1 s, the cameras change at 1 + 1 = 2 s and this
    // comes at 2 + 4 = 6 s.
    ProjectorTest->SetActive(true);
}

}  // namespace game
