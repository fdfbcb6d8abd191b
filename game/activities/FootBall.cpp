#include "game/activities/FootBall.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<FootBall> kFootBall("FootBall", [](hr::TypeBuilder<FootBall>& t) {
    t.Field("Daughter", &FootBall::Daughter);
    t.Field("Son", &FootBall::Son);
    t.Field("KickControls", &FootBall::KickControls);
    t.Field("Player", &FootBall::Player);
    t.Field("kick", &FootBall::kick);
    t.Field("Cameras", &FootBall::Cameras);
    t.Field("Ins", &FootBall::Ins);
    t.Field("Win", &FootBall::Win);
    t.Field("Defended", &FootBall::Defended);
    t.Field("Keeper", &FootBall::Keeper);
    t.Field("KeeperPosition", &FootBall::KeeperPosition);
    t.Field("FootballPosition", &FootBall::FootballPosition);
    t.Field("TotalChances", &FootBall::TotalChances);
    t.Field("count", &FootBall::count);
    t.Field("hit", &FootBall::hit);
    t.Operation("FatherToDaughter", &FootBall::FatherToDaughter);
    t.Operation("FatherToSon", &FootBall::FatherToSon);
});

constexpr double kWindUp = 1.4;  // seconds from the press to the ball leaving the foot
constexpr double kFlight = 4.0;  // seconds the flight camera follows the ball
constexpr double kDark = 1.0;    // seconds into the fade when the scene is reset

// The kick, in world axes: hard to the left, a little towards the daughter (forward) or the son
// (backward), and up; spun about the ball's own up axis.
constexpr float kLeft = 3000.0f;
constexpr float kSide = 300.0f;
constexpr float kLift = 450.0f;
constexpr float kSpinDaughter = 30000.0f;
constexpr float kSpinSon = 300.0f;

}  // namespace

std::string FootBall::GoalsRemaining(int goals) {
    return std::to_string(goals) + " Goals Remaining";
}

void FootBall::Start() {
    GameManager& gm = *GameManager::Instance();
    Player = gm.player;
    if (hr::Animator* animator = AnimatorOf(Player.Get())) animator->applyRootMotion = true;
    TotalChances = kChances;
    count = kGoals;
    ShowRemaining();
}

void FootBall::ShowRemaining() {
    if (hr::Text* text = Ins.Get()) text->SetText(GoalsRemaining(count));
}

void FootBall::FatherToDaughter() {
    StartCoroutine(Kick(true), "FatherKickingDaughter");
}

void FootBall::FatherToSon() {
    StartCoroutine(Kick(false), "FatherKickingSon");
}

void FootBall::SwitchCamera(std::size_t from, std::size_t to) {
    if (from >= Cameras.size() || to >= Cameras.size()) {
        hr::Log::Errorf("{}: FootBall needs 3 cameras (it has {})", GetGameObject().Path(), Cameras.size());
        return;
    }
    SetObjectActive(Cameras[from], false);
    SetObjectActive(Cameras[to], true);
}

hr::Task FootBall::Kick(bool toDaughter) {
    // 1. The wind-up on the kick camera.
    hit = true;
    auto* body = GetComponent<hr::Rigidbody>();
    if (body) body->isKinematic = false;
    if (hr::GameObject* target = (toDaughter ? Daughter : Son).Get())
        GetTransform().LookAt(target->GetTransform().Position());
    SetObjectActive(KickControls, false);
    SwitchCamera(0, 1);
    if (hr::Animator* kicker = AnimatorOf(Player.Get())) kicker->Play(kick);
    co_await hr::WaitSeconds(kWindUp);

    // 3. The keeper dives and the ball flies.
    hr::GameObject* keeper = Keeper.Get();
    hr::GameObject* keeperBody = keeper ? keeper->Child(0) : nullptr;
    if (hr::Animator* dive = AnimatorOf(keeperBody)) dive->Play("KeeperTake");
    SwitchCamera(1, 2);
    if (body) {
        body->AddForce({-kLeft, 0, 0});
        body->AddForce({0, 0, toDaughter ? kSide : -kSide});
        body->AddForce({0, kLift, 0});
        body->AddTorque(GetTransform().Up() * (toDaughter ? kSpinDaughter : kSpinSon));
    }
    if (keeper)
        if (auto* own = keeper->GetComponent<hr::Animator>()) own->SetEnabled(false);
    co_await hr::WaitSeconds(kFlight);

    // 5. The banners go; once the fifth goal is in, the level flow controller has taken over.
    SetObjectActive(Defended, false);
    SetObjectActive(Win, false);
    if (count <= 0) co_return;
    GameManager::Instance()->FadeInOut();
    co_await hr::WaitSeconds(kDark);

    // 7. Everything back for the next kick.
    if (keeper)
        if (auto* own = keeper->GetComponent<hr::Animator>()) own->SetEnabled(true);
    if (keeperBody) {
        if (hr::Animator* idle = AnimatorOf(keeperBody)) idle->Play("Idle");
        keeperBody->GetTransform().SetLocalPosition({0, 0, 0});
        keeperBody->GetTransform().SetEulerAngles({0, 90, 0});
    }
    SwitchCamera(2, 0);
    SetObjectActive(KickControls, true);
    if (hr::GameObject* spot = FootballPosition.Get())
        GetTransform().SetPosition(spot->GetTransform().Position());
    if (body) body->isKinematic = true;
    GameManager::Instance()->LevelPositions();
    ShowRemaining();
}

void FootBall::OnCollisionEnter(const hr::Collision& collision) {
    hr::GameObject* other = collision.gameObject.Get();
    if (!other) return;
    if (other->CompareTag("Defended")) {
        SetObjectActive(Defended, true);
    } else if (other->CompareTag("Goal")) {
        SetObjectActive(Defended, false);
        SetObjectActive(Win, true);
        if (hit) {
            --count;
            hit = false;
            if (count == 0) {
                GameManager& gm = *GameManager::Instance();
                gm.StartCoroutine(gm.LevelSuccessful(), "LevelSuccessful");
            }
        }
    }
    // The chance budget never falls below the goals still needed, so this never loses the game.
    if (TotalChances < count) {
        GameManager& gm = *GameManager::Instance();
        gm.StartCoroutine(gm.LevelFailed(), "LevelFailed");
    }
}

}  // namespace game
