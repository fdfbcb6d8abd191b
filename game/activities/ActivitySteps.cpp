/*
 * Collects small steps that level activities share: finding the level controller, swinging the
 * camera, moving items, switching walkers and wiring the pick button. The functions keep no state
 * of their own; they act on the objects passed in. Where a caller is passed, its path goes into
 * the error log to show which activity lacked something.
 */
#include "game/activities/ActivitySteps.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/activities/NavMeshTest.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "game/presentation/SoundManager.h"

namespace game {

bool IsPlayer(const hr::Collider& other) {
    return other.GetGameObject().CompareTag("Player");
}

// Logs the missing controller itself, so callers need only test for null.
GameManager* LevelController(const hr::GameObject& caller) {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm)
        hr::Log::Errorf("{}: there is no level flow controller (GameManager) in the scene", caller.Path());
    return gm;
}

CameraSwing* SwingCamera(GameManager& gm, bool right, const hr::GameObject& caller) {
    hr::GameObject* view = gm.mainCamera.Get();
    if (!view) {
        hr::Log::Errorf("{}: the level flow controller has no main camera to swing", caller.Path());
        return nullptr;
    }
    // The follow component sits on the same object as the swing, so it is switched off before the
    // swing is switched on.
    if (auto* follow = view->GetComponent<MainCamera>()) follow->SetEnabled(false);
    CameraSwing* swing = right ? static_cast<CameraSwing*>(view->GetComponent<CameraMoveRight>())
                               : static_cast<CameraSwing*>(view->GetComponent<CameraMoveLeft>());
    if (!swing) {
        hr::Log::Errorf("{}: the main camera has no {}", caller.Path(),
                        right ? "CameraMoveRight" : "CameraMoveLeft");
        return nullptr;
    }
    swing->SetEnabled(true);
    return swing;
}

// Right goes before left when both are asked for, which takes 2 s in all; with neither, the task
// ends without waiting.
hr::Task CameraMovesFirst(hr::Ref<GameManager> gm, bool right, bool left, hr::Ref<hr::GameObject> caller) {
    constexpr double kSwing = 1.0;  // seconds each move takes before the task goes on
    for (bool toRight : {true, false}) {
        if (!(toRight ? right : left)) continue;
        SwingCamera(*gm, toRight, *caller);
        co_await hr::WaitSeconds(kSwing);
    }
}

// Blends from the item's current pose, not from a remembered start. Repeating t = 0.25 over a gap
// of 10 leaves 7.5, then 5.625. Clamping keeps a larger t from overshooting the place.
void GlideStep(hr::Transform& item, const hr::Transform& place, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    item.SetPosition(glm::mix(item.Position(), place.Position(), t));
    item.SetRotation(glm::slerp(item.Rotation(), place.Rotation(), t));
}

// The body may sit on a parent of the object passed in; false means none was found and nothing
// changed.
bool SetDrag(hr::GameObject& vehicle, float drag) {
    auto* body = vehicle.GetComponentInParent<hr::Rigidbody>();
    if (!body) return false;
    body->drag = drag;
    return true;
}

void SetBoxCollider(hr::GameObject& object, bool enabled) {
    if (auto* box = object.GetComponent<hr::BoxCollider>()) box->SetEnabled(enabled);
}

// The NavMeshTest is required, the agent optional; without the former neither is switched.
NavMeshTest* SetWalker(hr::GameObject& character, bool enabled, const hr::GameObject& caller) {
    auto* walker = character.GetComponent<NavMeshTest>();
    if (!walker) {
        hr::Log::Errorf("{}: '{}' has no NavMeshTest to walk with", caller.Path(), character.Path());
        return nullptr;
    }
    if (auto* agent = character.GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(enabled);
    walker->SetEnabled(enabled);
    return walker;
}

// Returns the listener's id, which the caller must keep for UnwirePickButton; 0 means nothing was
// wired.
std::uint64_t WirePickButton(const hr::Ref<hr::Button>& button, const hr::Sprite* sprite,
                             std::function<void()> press, const hr::GameObject& caller) {
    hr::Button* pick = button.Get();
    if (!pick) {
        hr::Log::Errorf("{}: there is no pick button (pickButn)", caller.Path());
        return 0;
    }
    if (auto* image = pick->GetComponent<hr::Image>()) image->sprite = sprite;
    return pick->onClick.AddListener(std::move(press));
}

void UnwirePickButton(const hr::Ref<hr::Button>& button, std::uint64_t handler) {
    // A handler of 0 is skipped, so unwiring after a failed wiring does nothing.
    if (hr::Button* pick = button.Get(); pick && handler) pick->onClick.RemoveListener(handler);
}

void ClickSound() {
    PlayButtonClick();
}

// The coroutine is started on the controller, so it belongs to gm and not to the activity that
// called.
void StartLevelSuccessful(GameManager& gm) {
    gm.StartCoroutine(gm.LevelSuccessful(), "LevelSuccessful");
}

void StartLevelFailed(GameManager& gm) {
    gm.StartCoroutine(gm.LevelFailed(), "LevelFailed");
}

}  // namespace game
