// Fader: the gameplay scene's full-screen overlay that covers jumps of place, camera or clothes inside
// a level. One per scene, reached through Instance; Fade starts one of four timed fades and returns.
//
// The overlay object is hidden from its first wake until a Fade; FadeIn leaves it up and opaque, the
// other fades hide it when they end. Ramps advance by the frame's game time, so at time scale 0 they
// stand still; a second Fade does not stop the first (both drive the alpha until each ends).
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"

namespace game {

// The kinds of fade; scenes and callers give them by number.
enum class FadeAction : int {
    FadeIn = 0,        // alpha 0 rising to 1 over 0.75 s; the overlay stays up
    FadeOut = 1,       // 1 falling to 0 over 0.75 s, then hidden
    FadeInAndOut = 2,  // up, hold waitTime, down, hidden
    FadeOutAndIn = 3,  // 21 steps of -0.05, hold waitTime, 21 steps of +0.05, hidden
};

class Fader : public hr::Component {
public:
    // The fader of the running scene; set when it wakes.
    static hr::Ref<Fader> Instance() { return instance_.Get(); }

    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // the overlay's colour; its alpha follows every step
    hr::Ref<hr::Image> image;                 // the full-screen image that is tinted
    float waitTime = 0.0f;  // seconds held fully up in the two-way fades; callers set it just before
    // When set, the end of a FadeInAndOut turns the HUD and the coin display back on, once.
    bool inFade = false;

    // Shows the overlay, sets the start alpha of `fadeAction` and starts its routine. A value that
    // names no fade is logged and starts nothing (the overlay is left shown).
    void Fade(FadeAction fadeAction);
    void Fade(int fadeAction) { Fade(static_cast<FadeAction>(fadeAction)); }

    // The alpha the running fade drives.
    float ColorValue() const { return colorValue_; }

    void Awake() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    static inline hr::Singleton<Fader> instance_;
    hr::Task FadeIn();
    hr::Task FadeOut();
    hr::Task FadeInAndOut();
    hr::Task FadeOutAndIn();
    // The 0.75 s ramps, one step per frame.
    hr::Task RampUp();
    hr::Task RampDown();
    // Writes the alpha to colorValue, to color and to the image.
    void Apply(float alpha);
    void Hide();

    float colorValue_ = 0.0f;
};

}  // namespace game
