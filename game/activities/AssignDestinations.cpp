/*
 * Hands a character's walker its next target and, on the trigger path, turns the walking on. Start
 * and OnTriggerEnter both look the walker up through WalkerOf, which logs a failure, and then
 * write to its public fields. The trigger path writes the destination first and leaves StartWalk
 * to a delayed call, so the target is in place by the time the walker is switched on.
 */
#include "game/activities/AssignDestinations.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/activities/NavMeshTest.h"

namespace game {
namespace {

constexpr double kWalkDelay = 2.0;  // seconds from the teacher's entry to the walk

const hr::TypeRegistration<AssignDestinations> kAssignDestinations(
    "AssignDestinations", [](hr::TypeBuilder<AssignDestinations>& t) {
        t.Field("NextDestination", &AssignDestinations::NextDestination);
        t.Field("Person", &AssignDestinations::Person);
        t.Field("Onstart", &AssignDestinations::Onstart);
        t.Field("OnSetPos", &AssignDestinations::OnSetPos);
        t.Operation("StartWalk", &AssignDestinations::StartWalk);
    });

NavMeshTest* WalkerOf(const hr::Ref<hr::GameObject>& person, const hr::GameObject& caller) {
    NavMeshTest* walker = person ? person->GetComponent<NavMeshTest>() : nullptr;
    if (!walker) hr::Log::Errorf("{}: the Person is missing or has no NavMeshTest", caller.Path());
    return walker;
}

}  // namespace

void AssignDestinations::Start() {
    // With both flags clear, a Person without a walker is not reported at the start.
    if (!Onstart && !OnSetPos) return;
    NavMeshTest* walker = WalkerOf(Person, GetGameObject());
    if (!walker) return;
    // The two flags act independently, and neither switches the walker on.
    if (Onstart) walker->Destination = NextDestination;
    if (OnSetPos) walker->Setposition = true;
}

void AssignDestinations::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Teachers")) return;
    NavMeshTest* walker = WalkerOf(Person, GetGameObject());
    if (!walker) return;
    walker->Destination = NextDestination;
    Invoke([this] { StartWalk(); }, kWalkDelay);
}

void AssignDestinations::StartWalk() {
    hr::Log::Info("idr b a na");
    // Person is resolved again here because it may have gone during the delay.
    if (hr::GameObject* person = Person.Get()) SetWalker(*person, true, GetGameObject());
}

}  // namespace game
