/*
 * Puts a character at this object's transform, sends it walking, or waits for it to arrive.
 * OnEnable settles which object playerObject refers to, and Start then acts on the Initiate and
 * Navigation flags and removes the component. With neither flag set the component survives, and
 * Update polls FixPosition until the character's AI reports an arrival. SetPosition does the
 * placing for both the start and the arrival.
 */
#include "game/tasks/InitiatePosition.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/serial/Registry.h"
#include "engine/vehicle/AiCarController.h"
#include "game/tasks/AI.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr float kCleanTime = 5.0f;  // seconds of sweeping

const hr::TypeRegistration<InitiatePosition> kInitiatePosition(
    "InitiatePosition", [](hr::TypeBuilder<InitiatePosition>& t) {
        t.Field("playerObject", &InitiatePosition::playerObject);
        t.Field("teacher", &InitiatePosition::teacher);
        t.Field("dad", &InitiatePosition::dad);
        t.Field("son", &InitiatePosition::son);
        t.Field("daughter", &InitiatePosition::daughter);
        t.Field("Initiate", &InitiatePosition::Initiate);
        t.Field("Navigation", &InitiatePosition::Navigation);
        t.Field("patrol", &InitiatePosition::patrol);
        t.Field("run", &InitiatePosition::run);
        t.Field("runSpeed", &InitiatePosition::runSpeed);
        t.Field("walkSpeed", &InitiatePosition::walkSpeed);
        t.Field("Destination", &InitiatePosition::Destination);
        t.Field("Destinations", &InitiatePosition::Destinations);
        t.Field("enableDestination", &InitiatePosition::enableDestination);
        t.Field("clean", &InitiatePosition::clean);
        t.Field("dustParticle", &InitiatePosition::dustParticle);
        t.Field("aI_controller", &InitiatePosition::aI_controller);
        t.Field("waypointsContainer", &InitiatePosition::waypointsContainer);
        t.Operation("FixPosition", &InitiatePosition::FixPosition);
        t.Operation("CleanFloor", &InitiatePosition::CleanFloor);
    });

}  // namespace

void InitiatePosition::OnEnable() {
    if (aI_controller) {
        // The car is looked up on playerObject as it was set in the scene, because the family
        // flags replace the reference only afterwards. The route is assigned before the controller
        // is enabled, so it starts with its waypoints in place.
        if (auto* car = playerObject->GetComponent<hr::AiCarController>()) {
            car->waypointsContainer = waypointsContainer;
            car->SetEnabled(true);
        } else {
            hr::Log::Errorf("InitiatePosition on '{}': '{}' has no AiCarController to drive",
                            GetGameObject().Path(), playerObject->Path());
        }
    }
    playerObject = FamilyCharacter(teacher, dad, son, daughter, playerObject.Get());
}

void InitiatePosition::Start() {
    if (Initiate) SetPosition();
    if (Navigation) SetNavigation();
    // Removes this component but not its object, whose transform may still serve as a place to
    // walk to.
    if (Initiate || Navigation) GetEngine().Destroy(this);
}

void InitiatePosition::Update() {
    FixPosition();
}

void InitiatePosition::SetPosition() {
    PlaceCharacter(*playerObject, GetTransform(), true);
}

void InitiatePosition::SetNavigation() {
    hr::GameObject& character = *playerObject;
    AI* found = character.GetComponent<AI>();
    if (!found) {
        hr::Log::Errorf("InitiatePosition on '{}': '{}' has no AI to walk it", GetGameObject().Path(),
                        character.Path());
        return;
    }
    AI& ai = *found;
    auto* agent = character.GetComponent<hr::NavMeshAgent>();
    ai.patrol = patrol;
    if (run) {
        if (agent) agent->speed = runSpeed;
        ai.run = true;
    }
    // Applied after the run branch so that it wins: with run set, runSpeed 4 and walkSpeed 1.5 the
    // agent moves at 1.5 while ai.run stays true. At 0 it leaves the speed alone.
    if (walkSpeed > 0.0f && agent) agent->speed = walkSpeed;
    if (!Destinations.empty()) {
        ai.waypoints = Destinations;
        if (enableDestination && Destinations.front()) Destinations.front()->SetActive(true);
    }
    // Comes after Destinations and replaces that list, so with both set the AI gets one waypoint.
    // The index goes back to 0, the one valid position in a list of one.
    if (Destination) {
        ai.waypoints = {Destination};
        ai.wp_no = 0;
        if (enableDestination) Destination->SetActive(true);
    }
    // Switched on last, once route and speed are set. FixPosition switches both off on arrival, so
    // a character that was parked earlier needs this to move again.
    ai.SetEnabled(true);
    if (agent) agent->SetEnabled(true);
}

void InitiatePosition::FixPosition() {
    hr::GameObject* character = playerObject.Get();
    AI* ai = character ? character->GetComponent<AI>() : nullptr;
    if (!ai || !ai->reachDestination) return;
    ai->SetEnabled(false);
    if (auto* agent = character->GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(false);
    // Clearing the flag makes the arrival count once. With clean set this component lives on for
    // another 5 seconds, and Update would otherwise restart the sweep on every frame.
    ai->reachDestination = false;
    SetPosition();
    if (!clean) {
        GetEngine().Destroy(this);
        return;
    }
    if (hr::Animator* animator = AnimatorOf(character)) animator->Play("Clean");
    if (dustParticle) dustParticle->SetActive(true);
    Invoke([this] { CleanFloor(); }, kCleanTime);
}

void InitiatePosition::CleanFloor() {
    if (dustParticle) dustParticle->SetActive(false);
    // Takes the whole object away, unlike an arrival without clean, which removes just the
    // component.
    GetEngine().Destroy(&GetGameObject());
}

}  // namespace game
