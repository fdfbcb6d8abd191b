/*
 * Registers the marker's icon, active flag and SetActiveFlag by name, and dumps Shown(), which can
 * be false even while the flag is set.
 */
#include "engine/hud/MinimapMarker.h"

#include <nlohmann/json.hpp>

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<MinimapMarker> kMinimapMarker("MinimapMarker", [](auto& t) {
    t.Field("icon", &MinimapMarker::icon);
    t.Field("active", &MinimapMarker::active);
    t.Operation("SetActiveFlag", &MinimapMarker::SetActiveFlag);
});

}  // namespace

void MinimapMarker::DumpRuntime(nlohmann::json& out) const {
    out["shown"] = Shown();
}

}  // namespace hr
