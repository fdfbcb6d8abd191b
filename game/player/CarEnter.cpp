/*
 * Offers the shared car-in button while the player is in the trigger volume and ties it to this
 * car. The button belongs to the GameManager, so the handler is installed on entry and removed on
 * exit rather than set up once.
 */
#include "game/player/CarEnter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/player/CarPlayer.h"

namespace game {
namespace {

const hr::TypeRegistration<CarEnter> kCarEnter("CarEnter", [](auto&) {});

// Gives null when the button object is unset or has no Button component; both trigger callbacks
// then do nothing.
hr::Button* CarInButton() {
    hr::GameObject* button = GameManager::Instance()->CarInButton.Get();
    return button ? button->GetComponent<hr::Button>() : nullptr;
}

}  // namespace

void CarEnter::Start() {
    car_ = GetGameObject().GetComponentInParent<CarPlayer>();
    if (!car_) hr::Log::Errorf("{}: CarEnter has no CarPlayer among its parents", GetGameObject().Path());
}

void CarEnter::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player") || !car_) return;
    hr::Button* button = CarInButton();
    if (!button) return;
    // One handler however often the player comes and goes.
    button->onClick.RemoveAllListeners();
    // The handler holds a copy of the reference instead of this component, and checks that the car
    // is still alive when tapped.
    hr::Ref<CarPlayer> car = car_;
    button->onClick.AddListener([car] {
        if (CarPlayer* c = car.Get()) c->EnterCar();
    });
    // Shown last, once its handler is in place.
    button->GetGameObject().SetActive(true);
}

void CarEnter::OnTriggerExit(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    hr::Button* button = CarInButton();
    if (!button) return;
    button->GetGameObject().SetActive(false);
    button->onClick.RemoveAllListeners();
}

}  // namespace game
