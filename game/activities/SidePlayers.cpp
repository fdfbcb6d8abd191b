/*
 * Registers the bed and car references under their member names so that they can be filled from
 * scene data; the component has no behaviour and only holds them for other code to read.
 */
#include "game/activities/SidePlayers.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<SidePlayers> kSidePlayers("SidePlayers", [](hr::TypeBuilder<SidePlayers>& t) {
    t.Field("BedMother", &SidePlayers::BedMother);
    t.Field("BedFather", &SidePlayers::BedFather);
    t.Field("BedSon", &SidePlayers::BedSon);
    t.Field("BedDaughter", &SidePlayers::BedDaughter);
    t.Field("CarMother", &SidePlayers::CarMother);
    t.Field("CarFather", &SidePlayers::CarFather);
    t.Field("CarSon", &SidePlayers::CarSon);
    t.Field("CarDaughter", &SidePlayers::CarDaughter);
});

}  // namespace

}  // namespace game
