// Screen: the device screen's sleep setting as the game controls it. Keeping it awake stops the
// system dimming it during play; letting it go hands it back to the system's own timeout. Headless
// runs only record the choice (dumps write it under "screen").
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

class Screen : public EngineModule {
public:
    // The engine's screen, created on first use.
    static Screen& Of(Engine& engine);
    // On the current engine; ignored when there is none.
    static void KeepAwake(bool keepAwake);

    void SetKeepAwake(bool keepAwake) { keepAwake_ = keepAwake; }
    bool KeepsAwake() const { return keepAwake_; }

    // "screen": {"keepAwake": bool}.
    void Dump(nlohmann::json& out) const override;

private:
    bool keepAwake_ = false;
};

}  // namespace hr
