/*
 * Registers the component type with no fields and writes its on state into the runtime dump.
 */
#include "engine/hud/IndicatorTarget.h"

#include <nlohmann/json.hpp>

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<IndicatorTarget> kIndicatorTarget("IndicatorTarget", [](auto&) {});

}  // namespace

void IndicatorTarget::DumpRuntime(nlohmann::json& out) const {
    out["on"] = On();
}

}  // namespace hr
