// AnimationControl: a standing animation for a character model without a script of its own — a seated
// or standing pose, a fixed action loop, a random greeting gesture each time the model is shown, or an
// endless sequence of random dances (a new one every 4 s, 3 s after the shorter Dancing4).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/serial/Codec.h"

namespace game {

enum class AnimationType : int { none = 0, play_Drone, air_Leak, drinking, clean, cheer, cheer_Jump };
enum class CustomizationAnimation : int {
    Player_Nod_2 = 0,
    Player_Refuse_2,
    Player_Greet_1,
    Player_Embarrass,
    Player_Greet_2
};
enum class DanceAnimation : int { Dancing1 = 0, Dancing2, Dancing3, Dancing4 };

class AnimationControl : public hr::Component {
public:
    hr::Ref<hr::GameObject> playerModel;  // carries the animation controller; empty: this object
    bool male = false;                    // sit with "maleSit" instead of "Sit"
    bool sit = false;                     // the pose taken when the component starts
    bool stand = false;
    AnimationType animationType = AnimationType::none;
    bool loop = false;
    bool customization = false;  // a random gesture each time the object is activated
    bool dance = false;          // random dances, one after another

    // The last random picks, and how long the current dance lasts (seconds).
    float danceWait = 0.0f;
    CustomizationAnimation customizationAnimation = CustomizationAnimation::Player_Nod_2;
    DanceAnimation danceAnimation = DanceAnimation::Dancing1;

    // Play the state the choice names (and for a dance, set danceWait); a value outside its
    // enumeration is reported and ignored.
    void CustomizationAnimationPlay(CustomizationAnimation animation);
    void DanceAnimationPlay(DanceAnimation animation);
    void AnimationPlay(AnimationType animation);
    // Clear sit and stand, then fire "maleSit" or "Sit" / "Stand".
    void Sit();
    void Stand();
    // One round of the dance loop: off for danceWait seconds, then on again with a new dance.
    void LoopDanceAnimation();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    // {"danceWait", "customizationAnimation", "danceAnimation"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    hr::Task StartLoop();
    hr::Animator* Model() const;
    void PlayState(const char* state);
};

}  // namespace game

namespace hr {
template <>
struct EnumNames<game::AnimationType> {
    static constexpr const char* kind = "animation";
    static constexpr const char* names[] = {"none",  "play_Drone", "air_Leak",  "drinking",
                                            "clean", "cheer",      "cheer_Jump"};
};
}  // namespace hr
