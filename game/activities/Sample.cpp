/*
 * Finds the nearest candidate for each chair in a single pass over fp at start, writing the result
 * back into the entry itself.
 */
#include "game/activities/Sample.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<findPlayer> kfindPlayer("findPlayer", [](hr::TypeBuilder<findPlayer>& t) {
    t.Field("chair", &findPlayer::chair);
    t.Field("finalp", &findPlayer::finalp);
    t.Field("dmin", &findPlayer::dmin);
    t.Field("distance", &findPlayer::distance);
    t.Field("players", &findPlayer::players);
    t.Field("cselect", &findPlayer::cselect);
});

const hr::TypeRegistration<Sample> kSample("Sample", [](hr::TypeBuilder<Sample>& t) {
    t.Field("fp", &Sample::fp);
    t.Field("tempdis", &Sample::tempdis);
});

}  // namespace

void Sample::Start() {
    for (std::size_t c = 0; c < fp.size(); ++c) {
        findPlayer& entry = fp[c];
        // Emptied before the chair test, so even a skipped entry holds no distances from loaded
        // data.
        entry.distance.clear();
        hr::GameObject* chair = entry.chair.Get();
        if (!chair) {
            hr::Log::Errorf("{}: fp entry {} has no chair; it is skipped", GetGameObject().Path(), c);
            continue;
        }
        bool found = false;
        for (const auto& candidate : entry.players) {
            hr::GameObject* who = candidate.Get();
            if (!who) continue;
            tempdis = glm::distance(chair->GetTransform().Position(), who->GetTransform().Position());
            entry.distance.push_back(tempdis);
            // found lets the first present candidate in whatever dmin was loaded with, and the
            // strict comparison keeps the earlier of two equals: distances 3, 2, 2 set dmin to 3,
            // then 2, and finalp stays on the second candidate.
            if (!found || tempdis < entry.dmin) {
                entry.dmin = tempdis;
                entry.finalp = candidate;
                found = true;
            }
        }
    }
}

}  // namespace game
