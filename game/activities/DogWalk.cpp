/*
 * Steers the dog by trigger events: each arrival of the marker advances i through WalkPlaces,
 * hands that place to the dog's NavMeshTest and fades to the idle clip. The destination is set at
 * once; only the run clip waits, in RunOff. Between arrivals, i is what remembers the position in
 * the round.
 */
#include "game/activities/DogWalk.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/activities/NavMeshTest.h"

namespace game {
namespace {

const hr::TypeRegistration<DogWalk> kDogWalk("DogWalk", [](hr::TypeBuilder<DogWalk>& t) {
    t.Field("Dog", &DogWalk::Dog);
    t.Field("WalkPlaces", &DogWalk::WalkPlaces);
    t.Field("idle", &DogWalk::idle);
    t.Field("run", &DogWalk::run);
    t.Field("i", &DogWalk::i);
});

}  // namespace

void DogWalk::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("DogWalk")) return;
    hr::GameObject* dog = Dog.Get();
    NavMeshTest* walker = dog ? dog->GetComponent<NavMeshTest>() : nullptr;
    if (!walker || WalkPlaces.empty()) {
        hr::Log::Errorf("{}: DogWalk needs a Dog with a NavMeshTest and at least one walk place",
                        GetGameObject().Path());
        return;
    }
    CrossFade(idle);
    const int count = static_cast<int>(WalkPlaces.size());
    if (i < 0 || i >= count) {
        hr::Log::Warningf("{}: walk place {} is out of range (0..{}); the walk starts again at the first",
                          GetGameObject().Path(), i, count - 1);
        // Set to the last index so that the step below wraps to the first place: with 3 places, a
        // stray 7 becomes 2, then (2 + 1) % 3 = 0.
        i = count - 1;
    }
    i = (i + 1) % count;
    walker->Destination = WalkPlaces[static_cast<std::size_t>(i)];
    StartCoroutine(RunOff(), "RunOff");
}

hr::Task DogWalk::RunOff() {
    co_await hr::WaitSeconds(2.0);
    CrossFade(run);
}

// An unset dog, a missing animation or an empty clip name leaves the current clip playing.
void DogWalk::CrossFade(const std::string& clip) {
    hr::GameObject* dog = Dog.Get();
    auto* animation = dog ? dog->GetComponentInChildren<hr::Animation>(true) : nullptr;
    if (animation && !clip.empty()) animation->CrossFade(clip);
}

}  // namespace game
