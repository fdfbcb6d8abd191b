// Animator: a character model's animation controller, reduced to what game code drives — named
// parameters, the current state by name with its normalized time, playback speed and root motion.
//
// There is no controller asset and no state graph: parameters come into being when first set (their
// type is fixed then), and states are whatever Play / CrossFade name. Normalized time advances in
// game time × `speed` divided by the state's length (1 s unless `states` names it); its integer part
// counts completed cycles. A disabled animator keeps its parameters and state but does not advance.
// Triggers: with no transition to consume them, a trigger stays set for the rest of the frame it was
// set in (or, when set between frames, for the next frame) and is consumed at that frame's end; the
// triggers consumed at the end of the last completed frame are listed by FiredTriggers and in dumps.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace hr {

// A state's length, for states whose clip is not 1 s long.
struct AnimatorStateLength {
    std::string name;
    float length = 1.0f;  // seconds at speed 1; must be above 0
};

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

class Animator : public Component {
public:
    std::string defaultState;                 // the state when it first wakes (none when empty)
    std::vector<AnimatorStateLength> states;  // lengths of states that are not 1 s long
    float speed = 1.0f;                       // playback speed; 0 freezes normalized time
    bool applyRootMotion = false;             // kept for the model; no clip moves the object here

    // --- parameters: created on first set; reading a missing one gives false / 0 --------------------
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);  // a value that is not finite is refused
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;  // a trigger reads as whether it is set
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetTrigger(const std::string& name) const;  // set and not yet consumed
    bool HasParameter(const std::string& name) const { return parameters_.contains(name); }
    // Consumed at the end of the last completed frame, in the order they were set.
    std::vector<std::string> FiredTriggers() const;

    // --- states ---------------------------------------------------------------------------------
    // Makes `stateName` current at `normalizedTime`. Only the base layer exists: `layer` -1 or 0;
    // any other layer is reported and ignored.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer, float normalizedTime = 0.0f);
    // Makes `stateName` current from its start, blending from the old state over `duration` seconds
    // at speed 1 (IsInTransition meanwhile).
    void CrossFade(const std::string& stateName, float duration);
    const std::string& CurrentState() const { return state_; }
    bool IsName(std::string_view stateName) const { return state_ == stateName; }
    float NormalizedTime() const { return normalizedTime_; }
    bool IsInTransition() const { return fadeRemaining_ > 0.0f; }
    // Seconds at speed 1, from `states`, else 1.
    float StateLength(std::string_view stateName) const;
    void SetSpeed(float value);  // a value that is not finite is refused

    void Awake() override;
    void Update() override;
    // {"state", "normalizedTime", "parameters": {name: value}, "triggers": [set],
    //  "firedTriggers": [...], "transition": {"from", "remaining"} while blending}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    struct Parameter {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool boolValue = false;
        float floatValue = 0.0f;
        int intValue = 0;
    };
    // A trigger set during frame `frame`; consumed once the frame count moves past it.
    struct PendingTrigger {
        std::string name;
        std::uint64_t frame = 0;
    };

    Parameter* Writable(const std::string& name, AnimatorParameterType type);
    const Parameter* Readable(const std::string& name, AnimatorParameterType type) const;
    void WarnOnce(const std::string& name, std::string_view what) const;
    std::uint64_t Frame() const;
    void ForgetOldTriggers();
    bool TriggerPending(const std::string& name) const;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<PendingTrigger> triggers_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    std::string fadeFrom_;
    float fadeRemaining_ = 0.0f;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hr
