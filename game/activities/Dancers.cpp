/*
 * Changes dance through a chain of delayed calls instead of per-frame work: each call plays one
 * random state and then books the next.
 */
#include "game/activities/Dancers.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/serial/Registry.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<Dancers> kDancers("Dancers", [](hr::TypeBuilder<Dancers>& t) {
    t.Field("Anims", &Dancers::Anims);
    t.Operation("ChangeDacne", &Dancers::ChangeDacne);
});

}  // namespace

void Dancers::Start() {
    if (Anims.empty()) {
        hr::Log::Warningf("{}: Dancers has no dances to change to", GetGameObject().Path());
        return;
    }
    ScheduleChange();
}

void Dancers::ScheduleChange() {
    // The call holds a reference instead of a bare pointer, so one that comes due after the dancer
    // is gone finds null and the chain ends there.
    hr::Ref<Dancers> self(this);
    Invoke(
        [self] {
            if (Dancers* dancer = self.Get()) {
                dancer->ChangeDacne();
                dancer->ScheduleChange();
            }
        },
        kInterval);
}

void Dancers::ChangeDacne() {
    // Needed besides the check in Start because this is also an operation that can be run
    // directly, and an empty list has no index to draw.
    if (Anims.empty()) return;
    const int pick = hr::Random::Of(GetEngine()).Range(0, static_cast<int>(Anims.size()));
    if (hr::Animator* animator = AnimatorOf(&GetGameObject()))
        animator->Play(Anims[static_cast<std::size_t>(pick)]);
}

}  // namespace game
