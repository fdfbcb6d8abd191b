/*
 * Runs one coroutine, Park, from Start. It asks the game manager for a fade, waits for darkness,
 * then stops and places the walkers in a single pass with no wait in between, so they move
 * together.
 */
#include "game/tasks/NavmeshOFf.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr float kDark = 0.7f;  // seconds from the start of the fade until the screen is dark

const hr::TypeRegistration<NavmeshOFf> kNavmeshOFf("NavmeshOFf", [](hr::TypeBuilder<NavmeshOFf>& t) {
    t.Field("meshTest", &NavmeshOFf::meshTest);
    t.Field("AI_Position", &NavmeshOFf::AI_Position);
    t.Field("cameraLookAt", &NavmeshOFf::cameraLookAt);
});

}  // namespace

void NavmeshOFf::Start() {
    StartCoroutine(Park(), "Park");
}

hr::Task NavmeshOFf::Park() {
    // Without a game manager there is no fade, but the wait and the parking still happen.
    if (GameManager* gm = GameManager::Instance().Get()) gm->FadeInOut();
    co_await hr::WaitSeconds(kDark);
    for (std::size_t i = 0; i < meshTest.size(); ++i) {
        NavMeshTest* walker = meshTest[i].Get();
        // An empty entry is skipped while i still advances, so the later walkers keep their own
        // places.
        if (!walker) continue;
        hr::GameObject& character = walker->GetGameObject();
        if (hr::Animator* animator = AnimatorOf(&character)) animator->SetBool("walk", false);
        walker->SetEnabled(false);
        if (auto* agent = character.GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(false);
        // A walker beyond the end of AI_Position has already been stopped by now; it stays where
        // it is and the error names its index.
        hr::GameObject* pose = i < AI_Position.size() ? AI_Position[i].Get() : nullptr;
        if (!pose) {
            hr::Log::Errorf("NavmeshOFf on '{}': walker {} has no place in AI_Position",
                            GetGameObject().Path(), i);
            continue;
        }
        TakePose(character, *pose);
    }
    if (CameraLookAt* sway = cameraLookAt.Get()) sway->SetEnabled(true);
}

}  // namespace game
