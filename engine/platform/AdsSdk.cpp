/*
 * Finds the first installed module that also implements the SDK interface, or falls back to the
 * simulator.
 */
#include "engine/platform/AdsSdk.h"

#include "engine/core/Engine.h"
#include "engine/platform/AdsSimulator.h"

namespace hr {

AdsSdk& AdsSdk::Of(Engine& engine) {
    for (const auto& module : engine.Modules())
        if (auto* sdk = dynamic_cast<AdsSdk*>(module.get())) return *sdk;
    return AdsSimulator::Of(engine);
}

}  // namespace hr
