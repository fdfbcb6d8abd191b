/*
 * Drives one model's Animator by state names and triggers. OnEnable makes the random picks, Start
 * applies the pose and the fixed action, and Update keeps the dances going by way of the
 * component's own enabled state: StartLoop switches it off, waits danceWait seconds and switches
 * it on, which runs OnEnable and so picks again. DanceAnimationPlay therefore has to set danceWait
 * before StartLoop reads it.
 */
#include "game/tasks/AnimationControl.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/serial/Registry.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<AnimationControl> kAnimationControl(
    "AnimationControl", [](hr::TypeBuilder<AnimationControl>& t) {
        t.Field("playerModel", &AnimationControl::playerModel);
        t.Field("male", &AnimationControl::male);
        t.Field("sit", &AnimationControl::sit);
        t.Field("stand", &AnimationControl::stand);
        t.Field("animationType", &AnimationControl::animationType);
        t.Field("loop", &AnimationControl::loop);
        t.Field("customization", &AnimationControl::customization);
        t.Field("dance", &AnimationControl::dance);
        t.Operation("CustomizationAnimationPlay", &AnimationControl::CustomizationAnimationPlay);
        t.Operation("DanceAnimationPlay", &AnimationControl::DanceAnimationPlay);
        t.Operation("AnimationPlay", &AnimationControl::AnimationPlay);
        t.Operation("Sit", &AnimationControl::Sit);
        t.Operation("Stand", &AnimationControl::Stand);
        t.Operation("LoopDanceAnimation", &AnimationControl::LoopDanceAnimation);
    });

constexpr const char* kGestures[] = {"Player_Nod_2", "Player_Refuse_2", "Player_Greet_1", "Player_Embarrass",
                                     "Player_Greet_2"};
constexpr const char* kDances[] = {"Dancing1", "Dancing2", "Dancing3", "Dancing4"};

}  // namespace

void AnimationControl::OnEnable() {
    // Filled in before the plays below, because Model() looks only at playerModel and has no
    // fallback of its own.
    if (!playerModel) playerModel = &GetGameObject();
    hr::Random& random = hr::Random::Of(GetEngine());
    // The upper bounds come from the table sizes, so the draws follow kGestures and kDances when a
    // state is added there.
    if (customization)
        CustomizationAnimationPlay(
            static_cast<CustomizationAnimation>(random.Range(0, static_cast<int>(std::size(kGestures)))));
    if (dance)
        DanceAnimationPlay(
            static_cast<DanceAnimation>(random.Range(0, static_cast<int>(std::size(kDances)))));
}

void AnimationControl::Start() {
    // sit wins when both flags are set, and male matters only for sitting.
    if (sit || stand)
        if (hr::Animator* animator = Model())
            animator->SetTrigger(sit ? (male ? "maleSit" : "Sit") : "Stand");
    if (!(customization && dance)) AnimationPlay(animationType);
}

void AnimationControl::Update() {
    // Runs only while the component is enabled, so StartLoop's switching off is what prevents a
    // new round from being started on the next frame.
    if (dance) StartCoroutine(StartLoop(), "StartLoop");
}

void AnimationControl::LoopDanceAnimation() {
    StartCoroutine(StartLoop(), "StartLoop");
}

// Relies on the coroutine continuing while its component is disabled; otherwise the line that
// enables it again would not be reached.
hr::Task AnimationControl::StartLoop() {
    SetEnabled(false);  // no frame check meanwhile
    co_await hr::WaitSeconds(danceWait);
    SetEnabled(true);  // enabled anew: a new dance
}

hr::Animator* AnimationControl::Model() const {
    hr::Animator* animator = AnimatorOf(playerModel.Get());
    if (!animator) hr::Log::Errorf("{}: AnimationControl's model has no Animator", GetGameObject().Path());
    return animator;
}

void AnimationControl::PlayState(const char* state) {
    if (hr::Animator* animator = Model()) animator->Play(state);
}

void AnimationControl::CustomizationAnimationPlay(CustomizationAnimation animation) {
    auto index = static_cast<std::size_t>(animation);
    // A negative value turns into a huge one in the unsigned cast, so this single comparison
    // covers both ends: with five gestures, 5 and -1 are both rejected, and the last valid pick is
    // kept.
    if (index >= std::size(kGestures))
        return hr::Log::Errorf("{}: there is no customization gesture {}", GetGameObject().Path(),
                               static_cast<int>(animation));
    customizationAnimation = animation;
    PlayState(kGestures[index]);
}

void AnimationControl::DanceAnimationPlay(DanceAnimation animation) {
    auto index = static_cast<std::size_t>(animation);
    if (index >= std::size(kDances))
        return hr::Log::Errorf("{}: there is no dance {}", GetGameObject().Path(),
                               static_cast<int>(animation));
    danceAnimation = animation;
    danceWait = animation == DanceAnimation::Dancing4 ? 3.0f : 4.0f;
    PlayState(kDances[index]);
}

void AnimationControl::AnimationPlay(AnimationType animation) {
    switch (animation) {
        case AnimationType::none:
            return;
        case AnimationType::play_Drone:
            return PlayState("Player_Drone");
        case AnimationType::air_Leak:
            return PlayState("TireAirLeak");
        case AnimationType::drinking:
            return PlayState("SittingDrinking");
        case AnimationType::clean:
            return PlayState("Clean");
        case AnimationType::cheer:
            return PlayState(loop ? "Player_Yay_Loop" : "Player_Yay");
        // Without loop this choice plays nothing and is not reported as an error.
        case AnimationType::cheer_Jump:
            if (loop) PlayState("Player_Cheer_Jump");
            return;
    }
    // Reached only by a value without a case above, since the cases all return.
    hr::Log::Errorf("{}: there is no animation {}", GetGameObject().Path(), static_cast<int>(animation));
}

void AnimationControl::Sit() {
    // With both flags cleared, a Start that runs after this call does not fire the configured pose
    // over the new one.
    sit = stand = false;
    if (hr::Animator* animator = Model()) animator->SetTrigger(male ? "maleSit" : "Sit");
}

void AnimationControl::Stand() {
    sit = stand = false;
    if (hr::Animator* animator = Model()) animator->SetTrigger("Stand");
}

void AnimationControl::DumpRuntime(nlohmann::json& out) const {
    out["danceWait"] = danceWait;
    // The fields are public, so the modulo keeps the index inside the table whatever they hold.
    out["customizationAnimation"] =
        kGestures[static_cast<std::size_t>(customizationAnimation) % std::size(kGestures)];
    out["danceAnimation"] = kDances[static_cast<std::size_t>(danceAnimation) % std::size(kDances)];
}

}  // namespace game
