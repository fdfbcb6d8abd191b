/*
 * Runs tweens from creation to removal. The public makers fill in a Tween and pass it to Add,
 * which either finishes it on the spot or queues it in tweens_. Advance then steps each queued
 * tween: Step uses up the delay, captures the start value once, applies the eased value and hands
 * the last step to Finish. Ending or cancelling only sets the dead flag while a pass is running,
 * and the list is swept afterwards, because callbacks may add or cancel tweens in the middle of
 * it.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Dump.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hr {
namespace {

// Sums of frame durations fall a hair short of a delay or a duration; this much short counts as there.
constexpr double kEpsilon = 1e-6;

// Turns NaN and infinity into 0, so an infinite duration sets the target at once and a broken
// frame time moves nothing.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// The names are indexed by the number of a Kind, so their order must follow that enum.
const char* KindName(int kind) {
    static const char* const kNames[] = {"value", "move", "scale", "color", "alpha"};
    return kind >= 0 && kind < 5 ? kNames[kind] : "?";
}

}  // namespace

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* tweens = engine.Module<TweenSystem>()) return *tweens;
    return engine.AddModule<TweenSystem>(engine);
}

std::unique_ptr<TweenSystem::Tween> TweenSystem::NewTween(Kind kind, GameObject* owner, glm::vec4 to,
                                                          float duration, TweenOptions options) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->owner = owner;
    // Kept apart from the owner reference, which reads null both for a tween that never had an
    // object and for one whose object is gone; only the second must end.
    t->bound = owner != nullptr;
    t->to = to;
    t->duration = duration;
    t->options = std::move(options);
    return t;
}

TweenId TweenSystem::Add(std::unique_ptr<Tween> tween) {
    tween->id = nextId_++;
    tween->duration = Finite(tween->duration);
    tween->delayLeft = std::max(0.0f, Finite(tween->options.delay));
    // Copied now because the tween is moved into the list below.
    const TweenId id = tween->id;
    // Such a tween never joins the list: its callbacks run inside this call, before the caller has
    // the id, and IsTweening(id) is false afterwards.
    if (tween->delayLeft <= 0.0 && tween->duration <= 0.0f) {
        Step(*tween, 0.0);  // sets the target at once
        return id;
    }
    tweens_.push_back(std::move(tween));
    return id;
}

TweenId TweenSystem::Value(GameObject* owner, float from, float to, float duration, TweenOptions options) {
    auto t = NewTween(Kind::Value, owner, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration, std::move(options));
    // Set before Add, which may run the tween at once; CaptureStart leaves the start of a value
    // tween alone.
    t->from.x = from;
    return Add(std::move(t));
}

TweenId TweenSystem::Move(GameObject& object, glm::vec3 localPosition, float duration, TweenOptions options) {
    return Add(NewTween(Kind::Move, &object, glm::vec4(localPosition, 0.0f), duration, std::move(options)));
}

TweenId TweenSystem::Scale(GameObject& object, glm::vec3 localScale, float duration, TweenOptions options) {
    return Add(NewTween(Kind::Scale, &object, glm::vec4(localScale, 0.0f), duration, std::move(options)));
}

TweenId TweenSystem::GraphicTween(GameObject& object, Kind kind, bool onText, glm::vec4 to, float duration,
                                  TweenOptions options) {
    auto t = NewTween(kind, &object, to, duration, std::move(options));
    if (onText)
        t->text = object.GetComponent<Text>();
    else
        t->image = object.GetComponent<Image>();
    // Only the component asked for was looked up, so an object with just an Image is still refused
    // for a text tween. Neither callback runs in that case.
    if (!t->text && !t->image) {
        Log::Errorf("{} tween on '{}' ignored: the object has no {}", KindName(static_cast<int>(kind)),
                    object.Path(), onText ? "Text" : "Image");
        return 0;
    }
    return Add(std::move(t));
}

TweenId TweenSystem::Color(GameObject& object, glm::vec4 color, float duration, TweenOptions options) {
    return GraphicTween(object, Kind::Color, false, color, duration, std::move(options));
}

TweenId TweenSystem::ColorText(GameObject& object, glm::vec4 color, float duration, TweenOptions options) {
    return GraphicTween(object, Kind::Color, true, color, duration, std::move(options));
}

TweenId TweenSystem::Alpha(GameObject& object, float alpha, float duration, TweenOptions options) {
    return GraphicTween(object, Kind::Alpha, false, glm::vec4(alpha, 0, 0, 0), duration, std::move(options));
}

TweenId TweenSystem::AlphaText(GameObject& object, float alpha, float duration, TweenOptions options) {
    return GraphicTween(object, Kind::Alpha, true, glm::vec4(alpha, 0, 0, 0), duration, std::move(options));
}

// Called once per tween, when its delay ends, so a delayed tween starts from wherever earlier ones
// have left the property. A value tween has nothing to read and only checks that the object it is
// bound to, if any, still exists.
bool TweenSystem::CaptureStart(Tween& t) {
    GameObject* object = t.owner.Get();
    switch (t.kind) {
        case Kind::Value:
            return !t.bound || object;
        case Kind::Move:
            if (!object) return false;
            t.from = glm::vec4(object->GetTransform().LocalPosition(), 0.0f);
            return true;
        case Kind::Scale:
            if (!object) return false;
            t.from = glm::vec4(object->GetTransform().LocalScale(), 0.0f);
            return true;
        case Kind::Color:
        case Kind::Alpha: {
            glm::vec4 color;
            if (Image* image = t.image.Get())
                color = image->color;
            else if (Text* text = t.text.Get())
                color = text->color;
            else
                return false;
            // An alpha tween keeps its single number in x, at both the start and the target.
            t.from = t.kind == Kind::Color ? color : glm::vec4(color.a, 0, 0, 0);
            return true;
        }
    }
    return false;
}

void TweenSystem::Apply(Tween& t, float eased) {
    // Not clamped, so curves that leave 0..1 overshoot the target: from 10 to 20, an eased value
    // of 1.1 gives 21.
    const glm::vec4 v = t.from + (t.to - t.from) * eased;
    GameObject* object = t.owner.Get();
    switch (t.kind) {
        case Kind::Value:
            break;
        case Kind::Move:
            if (object) object->GetTransform().SetLocalPosition(glm::vec3(v));
            break;
        case Kind::Scale:
            if (object) object->GetTransform().SetLocalScale(glm::vec3(v));
            break;
        case Kind::Color:
        case Kind::Alpha: {
            glm::vec4* color = nullptr;
            if (Image* image = t.image.Get())
                color = &image->color;
            else if (Text* text = t.text.Get())
                color = &text->color;
            if (!color) break;
            // An alpha tween writes the alpha alone and leaves red, green and blue to whatever
            // else changes them.
            if (t.kind == Kind::Color)
                *color = v;
            else
                color->a = v.x;
            break;
        }
    }
}

void TweenSystem::Finish(Tween& t, float progress) {
    // Set before the callbacks, so inside them IsTweening is already false for this tween.
    t.dead = true;
    // The curve still decides where the tween ends: shake and punch give 0 at progress 1, which
    // puts the property back on its start value.
    const float eased = Evaluate(t.options.ease, progress);
    Apply(t, eased);
    if (t.options.onUpdate) {
        const float report = t.kind == Kind::Value ? t.from.x + (t.to.x - t.from.x) * eased : eased;
        engine_.Guard(nullptr, "tween update", [&] { t.options.onUpdate(report); });
    }
    if (t.options.onComplete) engine_.Guard(nullptr, "tween completion", [&] { t.options.onComplete(); });
}

void TweenSystem::Step(Tween& t, double dt) {
    if (t.dead) return;
    if (!t.started) {
        t.delayLeft -= dt;
        if (t.delayLeft > kEpsilon) return;
        // With 0.010 s of delay left and a frame of 0.016 s, the tween gets 0.006 s in this same
        // frame, so delays do not round up to whole frames.
        dt = std::max(0.0, -t.delayLeft);  // the rest of the frame goes to the tween itself
        t.started = true;
        if (!CaptureStart(t)) {
            t.dead = true;
            return;
        }
    }
    // Its object, image or text destroyed: it ends without a word.
    const bool targetGone =
        (t.bound && !t.owner.Get()) ||
        ((t.kind == Kind::Color || t.kind == Kind::Alpha) && !t.image.Get() && !t.text.Get());
    if (targetGone) {
        t.dead = true;
        return;
    }
    // Reached when a delayed tween has no duration, and it must come before the division below.
    if (t.duration <= 0.0f) return Finish(t, 1.0f);

    // Never wrapped at the end of a leg, so it holds the total running time without the delay.
    t.elapsed += dt;
    const double position = t.elapsed / t.duration;  // in one-way legs
    const int pingPong = t.options.pingPong;
    if (pingPong >= 0) {
        // One round trip is two legs, so a pingPong of 2 ends after four durations. A negative
        // count skips this block and thus never ends.
        const double legs = pingPong == 0 ? 1.0 : 2.0 * pingPong;
        if (position >= legs - kEpsilon) return Finish(t, pingPong == 0 ? 1.0f : 0.0f);
    }
    const double leg = std::floor(position);
    const double within = position - leg;
    // Odd legs run backwards. With a duration of 2 and 2.5 elapsed, the position is 1.25: leg 1,
    // 0.25 into it, so progress is 0.75 on the way back.
    const bool back = std::fmod(leg, 2.0) == 1.0;
    const float progress = static_cast<float>(back ? 1.0 - within : within);
    const float eased = Evaluate(t.options.ease, progress);
    // The property is written first, so onUpdate already sees the new state.
    Apply(t, eased);
    if (t.options.onUpdate) {
        const float report = t.kind == Kind::Value ? t.from.x + (t.to.x - t.from.x) * eased : eased;
        engine_.Guard(nullptr, "tween update", [&] { t.options.onUpdate(report); });
    }
}

void TweenSystem::Advance(float gameSeconds, float realSeconds) {
    if (advancing_) return;  // a callback asking for another advance would step tweens twice
    advancing_ = true;
    const std::size_t count = tweens_.size();  // tweens added by callbacks wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Reached by index because a callback may add a tween and reallocate the list; the
        // reference stays valid, as the list holds pointers and nothing is erased until the loop
        // is done.
        Tween& t = *tweens_[i];
        Step(t, t.options.ignoreTimeScale ? Finite(realSeconds) : Finite(gameSeconds));
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
    advancing_ = false;
}

void TweenSystem::BeginFrame(Engine& engine) {
    Advance(engine.time.deltaTime, engine.time.unscaledDeltaTime);
}

// The property stays at its last value. During a pass the tween is only marked, since erasing
// would shorten the list under the loop in Advance; Step then skips it.
void TweenSystem::Cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) t->dead = true;
    if (!advancing_) std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

// Matches this very object: tweens on its children go on, while value tweens bound to it are
// cancelled too.
void TweenSystem::Cancel(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->bound && t->owner.Get() == &object) t->dead = true;
    if (!advancing_) std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

// Tweens still waiting out their delay count as running; dead ones may linger in the list until
// the pass ends and are left out.
bool TweenSystem::IsTweening(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const std::unique_ptr<Tween>& t) { return !t->dead && t->id == id; });
}

bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::unique_ptr<Tween>& t) {
        return !t->dead && t->bound && t->owner.Get() == &object;
    });
}

std::size_t TweenSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const std::unique_ptr<Tween>& t) { return !t->dead; }));
}

void TweenSystem::Dump(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const auto& t : tweens_) {
        if (t->dead) continue;
        // Null for a tween without an owner, and also for one whose owner is gone but which has
        // not been stepped since.
        const GameObject* object = t->owner.Get();
        list.push_back({{"id", t->id},
                        {"kind", KindName(static_cast<int>(t->kind))},
                        {"object", object ? nlohmann::json(ObjectPath(*object)) : nlohmann::json(nullptr)},
                        {"started", t->started},
                        {"elapsed", t->elapsed}});
    }
    out["tweens"] = std::move(list);
}

}  // namespace hr
