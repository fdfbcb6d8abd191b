/*
 * Holds typed parameters, triggers stamped with the frame they were set in, and one current state
 * with a running normalized time. Setters go through Writable, which creates a parameter or checks
 * its type; getters use Readable, which creates nothing. Update does not clear triggers: their age
 * against the engine's frame count decides whether they are pending, fired or forgotten. Play and
 * CrossFade choose the state, and Update moves its time and runs down the blend. Parameters and
 * triggers do not affect the state here.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<AnimatorStateLength> kAnimatorStateLength("AnimatorStateLength", [](auto& t) {
    t.Field("name", &AnimatorStateLength::name);
    t.Field("length", &AnimatorStateLength::length);
});

const TypeRegistration<Animator> kAnimator("Animator", [](auto& t) {
    t.Field("defaultState", &Animator::defaultState);
    t.Field("states", &Animator::states);
    t.Field("speed", &Animator::speed);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Operation("SetTrigger", &Animator::SetTrigger);
    t.Operation("ResetTrigger", &Animator::ResetTrigger);
    // The cast picks the overload that takes just a state name, which starts the state at 0.
    t.Operation("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    t.Operation("SetSpeed", &Animator::SetSpeed);
});

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

std::uint64_t Animator::Frame() const {
    return GetEngine().time.frameCount;
}

// Keyed by parameter name alone, not by message: after a wrong write has been reported, a wrong
// read of the same parameter stays silent. `warned_` is mutable so that the const getters can
// report too.
void Animator::WarnOnce(const std::string& name, std::string_view what) const {
    if (!warned_.insert(name).second) return;
    Log::Warningf("Animator on '{}': parameter '{}' {}", GetGameObject().Path(), name, what);
}

// Returns null on a type clash, so the caller drops the value and the parameter keeps its old one.
// The first setter fixes the type: after SetInteger("speed", 1), SetFloat("speed", 2.5) is
// ignored.
Animator::Parameter* Animator::Writable(const std::string& name, AnimatorParameterType type) {
    auto [it, created] = parameters_.try_emplace(name);
    if (created) {
        it->second.type = type;
        return &it->second;
    }
    if (it->second.type != type) {
        WarnOnce(name, fmt::format("is a {}; set as a {} ignored", ParameterTypeName(it->second.type),
                                   ParameterTypeName(type)));
        return nullptr;
    }
    return &it->second;
}

// A missing parameter gives null without a warning, since reading before the first set is normal;
// a type clash gives null with one.
const Animator::Parameter* Animator::Readable(const std::string& name, AnimatorParameterType type) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return nullptr;
    if (it->second.type != type) {
        WarnOnce(name, fmt::format("is a {}; read as a {} gives the default",
                                   ParameterTypeName(it->second.type), ParameterTypeName(type)));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Bool)) p->boolValue = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    // Tested before Writable, so a refused value neither creates the parameter nor fixes its type.
    if (!std::isfinite(value)) {
        Log::Warningf("Animator on '{}': float '{}' refused a value that is not finite",
                      GetGameObject().Path(), name);
        return;
    }
    if (Parameter* p = Writable(name, AnimatorParameterType::Float)) p->floatValue = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Int)) p->intValue = value;
}

// A trigger set in frame 10 is pending in frame 10, listed as fired in frame 11, and removable
// from frame 12 on. SetTrigger is the one caller; older entries may linger until then, which is
// harmless because the readers compare frames themselves.
void Animator::ForgetOldTriggers() {
    const std::uint64_t now = Frame();
    // Adding 1 to the stamp, rather than taking 1 from `now`, avoids unsigned wraparound when the
    // frame count is 0.
    std::erase_if(triggers_, [now](const PendingTrigger& t) { return t.frame + 1 < now; });
}

bool Animator::TriggerPending(const std::string& name) const {
    const std::uint64_t now = Frame();
    return std::any_of(triggers_.begin(), triggers_.end(),
                       [&](const PendingTrigger& t) { return t.frame == now && t.name == name; });
}

void Animator::SetTrigger(const std::string& name) {
    if (!Writable(name, AnimatorParameterType::Trigger)) return;
    ForgetOldTriggers();
    // Setting a trigger twice in one frame keeps one entry, so it fires once and holds its first
    // place in the order.
    if (!TriggerPending(name)) triggers_.push_back({name, Frame()});
}

void Animator::ResetTrigger(const std::string& name) {
    // Resetting an unknown name creates it as a trigger that is not set.
    if (!Writable(name, AnimatorParameterType::Trigger)) return;
    const std::uint64_t now = Frame();
    // Matches this frame's entry alone, so a trigger that fired last frame stays in FiredTriggers.
    std::erase_if(triggers_, [&](const PendingTrigger& t) { return t.frame == now && t.name == name; });
}

bool Animator::GetBool(const std::string& name) const {
    auto it = parameters_.find(name);
    // Handled before Readable, which would take a trigger read as a bool for a type clash and
    // warn.
    if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
        return TriggerPending(name);
    const Parameter* p = Readable(name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Readable(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Readable(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

bool Animator::GetTrigger(const std::string& name) const {
    return Readable(name, AnimatorParameterType::Trigger) && TriggerPending(name);
}

std::vector<std::string> Animator::FiredTriggers() const {
    const std::uint64_t now = Frame();
    std::vector<std::string> out;
    for (const PendingTrigger& t : triggers_)
        if (t.frame + 1 == now) out.push_back(t.name);
    return out;
}

// The result is finite and above 0, so Update can divide by it. An entry with a bad length is
// passed over, and a later good entry of the same name still counts.
float Animator::StateLength(std::string_view stateName) const {
    for (const AnimatorStateLength& s : states)
        if (s.name == stateName && std::isfinite(s.length) && s.length > 0.0f) return s.length;
    return 1.0f;
}

void Animator::Play(const std::string& stateName) {
    Play(stateName, -1, 0.0f);
}

// Naming the current state again restarts it, and any blend under way is dropped. A rejected call
// leaves state, time and blend untouched.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) {
        Log::Warningf("Animator on '{}': layer {} does not exist (only the base layer); Play('{}') ignored",
                      GetGameObject().Path(), layer, stateName);
        return;
    }
    if (stateName.empty()) {
        Log::Warningf("Animator on '{}': Play with no state name ignored", GetGameObject().Path());
        return;
    }
    state_ = stateName;
    normalizedTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    fadeFrom_.clear();
    fadeRemaining_ = 0.0f;
}

void Animator::CrossFade(const std::string& stateName, float duration) {
    if (stateName.empty()) {
        Log::Warningf("Animator on '{}': CrossFade with no state name ignored", GetGameObject().Path());
        return;
    }
    // Copied before `state_` is overwritten, because the blend needs the old name.
    std::string from = state_;
    state_ = stateName;
    normalizedTime_ = 0.0f;
    // Without a usable duration, an old state or a different target, the switch is immediate.
    // Fading to the current state thus restarts it with no transition. During a running blend, the
    // state being entered becomes the new "from" and the older one is forgotten.
    const bool blends = std::isfinite(duration) && duration > 0.0f && !from.empty() && from != stateName;
    fadeFrom_ = blends ? std::move(from) : std::string();
    fadeRemaining_ = blends ? duration : 0.0f;
}

void Animator::SetSpeed(float value) {
    if (!std::isfinite(value)) {
        Log::Warningf("Animator on '{}': speed refused a value that is not finite", GetGameObject().Path());
        return;
    }
    speed = value;
}

void Animator::Awake() {
    // Reports bad entries without changing them; StateLength is what supplies the 1 s.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorStateLength& s = states[i];
        if (s.name.empty() || !std::isfinite(s.length) || s.length <= 0.0f)
            Log::Errorf(
                "Animator on '{}': states[{}] ('{}', length {}) needs a name and a length above 0; "
                "it plays 1 s long",
                GetGameObject().Path(), i, s.name, s.length);
    }
    // A state chosen by Play or CrossFade before waking is kept over the default.
    if (state_.empty() && !defaultState.empty()) state_ = defaultState;
}

void Animator::Update() {
    const float dt = GetEngine().time.deltaTime;
    // `speed` can be written directly, past the check in SetSpeed. One bad value would spoil the
    // normalized time for good, so time and blend both hold until it is finite again.
    if (!std::isfinite(speed)) return;
    // With speed 2, a 0.5 s frame and a 4 s state this adds 0.25, a quarter of a cycle. A negative
    // speed runs it backwards, below 0 if it goes on.
    if (!state_.empty()) normalizedTime_ += dt * speed / StateLength(state_);
    if (fadeRemaining_ > 0.0f) {
        // The absolute speed lets a blend finish during backwards play; at speed 0 it stands
        // still. The clamp gives an exact 0 for the test below.
        fadeRemaining_ = std::max(0.0f, fadeRemaining_ - dt * std::fabs(speed));
        if (fadeRemaining_ == 0.0f) fadeFrom_.clear();
    }
}

void Animator::DumpRuntime(nlohmann::json& out) const {
    out["state"] = state_;
    out["normalizedTime"] = normalizedTime_;
    auto params = nlohmann::json::object();
    for (const auto& [name, p] : parameters_) {
        switch (p.type) {
            case AnimatorParameterType::Bool:
                params[name] = p.boolValue;
                break;
            case AnimatorParameterType::Float:
                params[name] = p.floatValue;
                break;
            case AnimatorParameterType::Int:
                params[name] = p.intValue;
                break;
            case AnimatorParameterType::Trigger:
                // A trigger has no stored value, so its pending state is worked out for the
                // current frame.
                params[name] = TriggerPending(name);
                break;
        }
    }
    out["parameters"] = std::move(params);
    auto set = nlohmann::json::array();
    const std::uint64_t now = Frame();
    for (const PendingTrigger& t : triggers_)
        if (t.frame == now) set.push_back(t.name);
    out["triggers"] = std::move(set);
    out["firedTriggers"] = FiredTriggers();
    if (IsInTransition()) out["transition"] = {{"from", fadeFrom_}, {"remaining", fadeRemaining_}};
}

}  // namespace hr
