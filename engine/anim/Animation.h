// Animation: legacy clip playback for models without an animation controller — clips by name, each
// with a length and a wrap mode, played, cross-faded and stopped by name, advanced in game time.
//
// Each clip has a state (State(name)) with its own speed, time and blend weight. A "once" clip stops
// and rewinds when its time reaches its length; a "loop" clip runs on (its normalized time counts the
// cycles). Play and CrossFade keep a clip that is already playing where it is, so calling them every
// frame is harmless; a clip that is not playing starts from 0.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/serial/Codec.h"

namespace hr {

enum class WrapMode : int { Once = 0, Loop = 1 };

// A clip as the scene lists it.
struct AnimationClipEntry {
    std::string name;     // unique within the component
    float length = 1.0f;  // seconds at speed 1; 0 is a single pose
    WrapMode wrapMode = WrapMode::Once;
};

// The playback state of one clip.
class AnimationState {
public:
    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    WrapMode GetWrapMode() const { return wrapMode_; }
    float speed = 1.0f;  // per-clip playback speed; negative plays backwards (from the end)
    float Time() const { return time_; }
    float NormalizedTime() const { return length_ > 0.0f ? time_ / length_ : 0.0f; }
    float Weight() const { return weight_; }
    bool Playing() const { return playing_; }

private:
    friend class Animation;
    std::string name_;
    float length_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    float time_ = 0.0f;
    float weight_ = 0.0f;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second toward the target; 0 for at once
    bool playing_ = false;
};

class Animation : public Component {
public:
    std::string clip;                       // the default clip (a name from `clips`)
    bool playAutomatically = true;          // play `clip` each time the component is enabled
    std::vector<AnimationClipEntry> clips;  // checked when it wakes: bad or repeated entries are skipped

    // Plays `name` alone at full weight (others stop and rewind). An unknown name is reported.
    void Play(const std::string& name);
    void Play();  // the default clip
    // Fades `name` in and every other clip out over `fadeLength` seconds of game time (0.3 s when not
    // given; 0 or less switches at once).
    void CrossFade(const std::string& name, float fadeLength);
    void CrossFade(const std::string& name) { CrossFade(name, 0.3f); }
    // Playing or still fading out.
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // Stops and rewinds every clip.
    void Stop();
    // The state of a clip; null when there is no clip of that name.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // {"playing": [{"name", "time", "weight", "speed"}]}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void BuildStates();
    static void Rewind(AnimationState& s);
    // A clip that was not playing starts at its beginning (its end when played backwards).
    static void Begin(AnimationState& s);
    AnimationState* Require(std::string_view name, const char* operation);

    std::vector<AnimationState> states_;
    bool built_ = false;
};

// Wrap modes are written "once" or "loop".
template <>
struct Codec<WrapMode> {
    static std::string Kind() { return "wrap mode (\"once\" or \"loop\")"; }
    static void Read(const nlohmann::json& v, WrapMode& out, ReadContext& ctx);
    static nlohmann::json Write(WrapMode value, WriteContext& ctx);
};

}  // namespace hr
