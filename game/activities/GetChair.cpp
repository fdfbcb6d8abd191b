#include "game/activities/GetChair.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/activities/NavMeshTest.h"
#include "game/activities/PlayingMember.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<GetChair> kGetChair("GetChair", [](auto& t) {
    t.Field("filled", &GetChair::filled);
    t.Field("temp", &GetChair::temp);
});

constexpr double kSitDelay = 0.1;  // seconds from reaching the seat to sitting on it

}  // namespace

void GetChair::OnTriggerEnter(hr::Collider& other) {
    hr::GameObject& walker = other.GetGameObject();
    if (!walker.CompareTag("Player") && !walker.CompareTag("OtherPlayers")) return;
    // Two walkers reaching it in the same step: the first reported takes it. Anyone else tagged so
    // (the teacher outside the game) is not a player of it.
    if (filled || !walker.GetComponent<PlayingMember>()) return;
    temp = &walker;
    filled = true;
    if (auto* volume = GetComponent<hr::Collider>()) volume->SetEnabled(false);
    StartCoroutine(SitDown(), "SitDown");
}

hr::Task GetChair::SitDown() {
    co_await hr::WaitSeconds(kSitDelay);
    hr::GameObject* walker = temp.Get();
    if (!walker) co_return;
    SwitchWalker(*walker, false);
    if (auto* member = walker->GetComponent<PlayingMember>()) {
        member->inn = true;
        member->SetEnabled(false);
    }
    TakePose(*walker, GetGameObject());
    if (hr::Animator* animator = AnimatorOf(walker)) animator->Play("Sit");
}

}  // namespace game
