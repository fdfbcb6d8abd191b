/*
 * Plays named clips as separate timelines whose blend weights move toward targets. BuildStates
 * turns the public `clips` list into `states_` once, and Awake, Play and CrossFade all pass
 * through it, so a call made before Awake still finds its clip. Play and CrossFade set a state up;
 * Update then moves it: time first, then weight, then the end test. Rewind is the one way a state
 * stops, whether through Stop, Play of another clip, a finished fade or the clip's end.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<AnimationClipEntry> kAnimationClipEntry("AnimationClipEntry", [](auto& t) {
    t.Field("name", &AnimationClipEntry::name);
    t.Field("length", &AnimationClipEntry::length);
    t.Field("wrapMode", &AnimationClipEntry::wrapMode);
});

const TypeRegistration<Animation> kAnimation("Animation", [](auto& t) {
    t.Field("clip", &Animation::clip);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("clips", &Animation::clips);
    t.Operation("Play", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play));
    // The cast picks the one-argument overload, so this operation fades over that overload's 0.3
    // s.
    t.Operation("CrossFade", static_cast<void (Animation::*)(const std::string&)>(&Animation::CrossFade));
    t.Operation("Stop", &Animation::Stop);
});

// Time sums of many frames fall a hair short of a clip's length; this much short counts as the end.
constexpr float kEndEpsilon = 1e-4f;

}  // namespace

void Codec<WrapMode>::Read(const nlohmann::json& v, WrapMode& out, ReadContext& ctx) {
    // A value that is not a string matches neither word and ends in the error as well; `out` then
    // keeps what it held.
    if (v == "once")
        out = WrapMode::Once;
    else if (v == "loop")
        out = WrapMode::Loop;
    else
        ctx.Error("expected a wrap mode: \"once\" or \"loop\"");
}

nlohmann::json Codec<WrapMode>::Write(WrapMode value, WriteContext&) {
    return value == WrapMode::Loop ? "loop" : "once";
}

// Runs once: later edits to `clips` have no effect on the states. Because `states_` does not grow
// after this, pointers handed out by State stay valid while the component lives.
void Animation::BuildStates() {
    if (built_) return;
    built_ = true;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AnimationClipEntry& c = clips[i];
        const char* problem = nullptr;
        // The repeat test looks at accepted states, so the first valid entry of a name wins, and a
        // rejected entry does not block a later good one with the same name.
        if (c.name.empty())
            problem = "has no name";
        else if (!std::isfinite(c.length) || c.length < 0.0f)
            problem = "needs a length of 0 or more";
        else if (State(c.name))
            problem = "repeats a name";
        if (problem) {
            Log::Errorf("Animation on '{}': clips[{}] ('{}') {}; skipped", GetGameObject().Path(), i, c.name,
                        problem);
            continue;
        }
        AnimationState s;
        s.name_ = c.name;
        s.length_ = c.length;
        s.wrapMode_ = c.wrapMode;
        states_.push_back(std::move(s));
    }
}

// Does not build the states, so before Awake or a first Play or CrossFade it finds nothing.
AnimationState* Animation::State(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name_ == name) return &s;
    return nullptr;
}

const AnimationState* Animation::State(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name_ == name) return &s;
    return nullptr;
}

AnimationState* Animation::Require(std::string_view name, const char* operation) {
    BuildStates();
    AnimationState* s = State(name);
    if (!s)
        Log::Warningf("Animation on '{}': {}('{}') ignored, there is no such clip", GetGameObject().Path(),
                      operation, name);
    return s;
}

void Animation::Rewind(AnimationState& s) {
    s.time_ = 0.0f;
    s.weight_ = s.targetWeight_ = 0.0f;
    s.fadeRate_ = 0.0f;
    s.playing_ = false;
}

// A backwards clip must start at its length: from 0, the end test in Update would stop a "once"
// clip on its first frame.
void Animation::Begin(AnimationState& s) {
    if (s.playing_) return;
    s.playing_ = true;
    s.time_ = s.speed < 0.0f ? s.length_ : 0.0f;
}

void Animation::Play(const std::string& name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return;
    // The target is spared so that a clip already playing keeps its time; Begin then leaves it
    // alone and just the weight jumps to 1.
    for (AnimationState& s : states_)
        if (&s != target) Rewind(s);
    Begin(*target);
    target->weight_ = target->targetWeight_ = 1.0f;
    target->fadeRate_ = 0.0f;
}

void Animation::Play() {
    if (clip.empty()) {
        Log::Warningf("Animation on '{}': Play() ignored, there is no default clip", GetGameObject().Path());
        return;
    }
    Play(clip);
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return;
    if (!std::isfinite(fadeLength) || fadeLength <= 0.0f) return Play(name);
    // The rate is that of a full 0 to 1 change: 0.5 s gives 2 per second. A clip already at weight
    // 0.5 therefore gets to 0 in 0.25 s, half the fade length.
    const float rate = 1.0f / fadeLength;
    for (AnimationState& s : states_) {
        if (&s == target || !s.playing_) continue;
        s.targetWeight_ = 0.0f;
        s.fadeRate_ = rate;
    }
    Begin(*target);
    target->targetWeight_ = 1.0f;
    target->fadeRate_ = rate;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->playing_;
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing_; });
}

void Animation::Stop() {
    for (AnimationState& s : states_)
        Rewind(s);
}

void Animation::Awake() {
    BuildStates();
}

void Animation::OnEnable() {
    // A clip that is still playing when the component is enabled carries on from its present time.
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
    const float dt = GetEngine().time.deltaTime;
    for (AnimationState& s : states_) {
        if (!s.playing_) continue;
        // `speed` is a public field, so a value that is not finite is caught here and the clip
        // holds its time.
        if (std::isfinite(s.speed)) s.time_ += dt * s.speed;
        if (s.fadeRate_ > 0.0f) {
            const float step = s.fadeRate_ * dt;
            // Clamping lands exactly on the target, which makes the equality tests below reliable.
            // With rate 2 and a 0.1 s frame the step is 0.2, so 0.9 rises to 1, not 1.1.
            s.weight_ = s.weight_ < s.targetWeight_ ? std::min(s.targetWeight_, s.weight_ + step)
                                                    : std::max(s.targetWeight_, s.weight_ - step);
            if (s.weight_ == s.targetWeight_) s.fadeRate_ = 0.0f;
            // A clip faded out to nothing is stopped here; otherwise a looping one would go on
            // playing at weight 0.
            if (s.weight_ == 0.0f && s.targetWeight_ == 0.0f) {
                Rewind(s);
                continue;
            }
        }
        if (s.wrapMode_ == WrapMode::Once) {
            // Speed 0 counts as forwards, so a paused clip holds its time. A "once" clip of length
            // 0 ends on its first update.
            const bool ended = s.speed >= 0.0f ? s.time_ >= s.length_ - kEndEpsilon : s.time_ <= kEndEpsilon;
            if (ended) Rewind(s);
        }
    }
}

void Animation::DumpRuntime(nlohmann::json& out) const {
    auto playing = nlohmann::json::array();
    for (const AnimationState& s : states_) {
        if (!s.playing_) continue;
        playing.push_back({{"name", s.name_}, {"time", s.time_}, {"weight", s.weight_}, {"speed", s.speed}});
    }
    out["playing"] = std::move(playing);
}

}  // namespace hr
