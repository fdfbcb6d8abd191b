/*
 * Registers NavMeshModifier and its ignoreFromBuild field under their names, through a constant
 * built during static initialisation.
 */
#include "engine/nav/NavMeshModifier.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<NavMeshModifier> kNavMeshModifier("NavMeshModifier", [](auto& t) {
    t.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
});

}  // namespace
}  // namespace hr
