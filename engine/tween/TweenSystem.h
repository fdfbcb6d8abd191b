// TweenSystem: the tween library — values eased from one to another over time: colour and alpha of a
// UI image or text, local position and local scale of an object, and plain values with a callback.
//
// Each engine frame, before its fixed steps and updates, every tween that existed when the frame
// began advances by the frame's game time (real time with `ignoreTimeScale`), so a tween made during a
// frame first moves in the next one. A tween waits `delay` seconds, then takes its start value (the
// property as it is then; value tweens have their own) and eases to the target over `duration`. A
// duration of 0 or less sets the target at once (at creation, or when the delay ends), and ping-pong is
// ignored then. Ping-pong runs the tween there and back: n round trips end on the start value, a
// negative count never ends. A tween bound to an object ends silently once that object (or the
// image or text it colours) is destroyed; cancelling ends it silently too. Only a tween that ends by
// itself calls onComplete. Callbacks may start and cancel tweens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenEase.h"

namespace hr {

class Image;
class Text;

using TweenId = std::uint64_t;  // 0 is no tween

struct TweenOptions {
    float delay = 0.0f;            // seconds before it starts
    Ease ease = Ease::None;        // the curve
    int pingPong = 0;              // 0: once to the target; n: there and back n times; < 0: for ever
    bool ignoreTimeScale = false;  // advance in real time, so it runs while the game is paused
    // Every advance after the delay: the value (value tweens) or the eased progress (the others).
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;  // once, when it ends by itself
};

class TweenSystem : public EngineModule {
public:
    // The engine's tweens, created on first use.
    static TweenSystem& Of(Engine& engine);
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    // `from` to `to`, handed to onUpdate; bound to `owner` when one is given.
    TweenId Value(GameObject* owner, float from, float to, float duration, TweenOptions options = {});
    TweenId Move(GameObject& object, glm::vec3 localPosition, float duration, TweenOptions options = {});
    TweenId Scale(GameObject& object, glm::vec3 localScale, float duration, TweenOptions options = {});
    // Colour / alpha of the object's Image, or of its Text (the *Text forms). An object without one is
    // reported and no tween is made (0).
    TweenId Color(GameObject& object, glm::vec4 color, float duration, TweenOptions options = {});
    TweenId ColorText(GameObject& object, glm::vec4 color, float duration, TweenOptions options = {});
    TweenId Alpha(GameObject& object, float alpha, float duration, TweenOptions options = {});
    TweenId AlphaText(GameObject& object, float alpha, float duration, TweenOptions options = {});

    void Cancel(TweenId id);
    // Every tween bound to `object`.
    void Cancel(const GameObject& object);
    bool IsTweening(TweenId id) const;
    bool IsTweening(const GameObject& object) const;
    std::size_t Count() const;

    // Advances every tween by `gameSeconds` (or `realSeconds` for those that ignore the time scale);
    // BeginFrame calls it with the frame's durations.
    void Advance(float gameSeconds, float realSeconds);

    ModuleRank Rank() const override { return ModuleRank::Tweens; }
    void BeginFrame(Engine& engine) override;
    // "tweens": [{"id", "kind", "object" (path or null), "started", "elapsed"}].
    void Dump(nlohmann::json& out) const override;

private:
    enum class Kind { Value, Move, Scale, Color, Alpha };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Ref<GameObject> owner;
        bool bound = false;  // ends when `owner` is gone
        Ref<Image> image;    // Color / Alpha of an image
        Ref<Text> text;      // Color / Alpha of a text
        glm::vec4 from{0.0f}, to{0.0f};
        float duration = 0.0f;
        TweenOptions options;
        double delayLeft = 0.0;
        double elapsed = 0.0;
        bool started = false;
        bool dead = false;
    };

    // A tween bound to `owner` (none when null) with its target, length and options.
    static std::unique_ptr<Tween> NewTween(Kind kind, GameObject* owner, glm::vec4 to, float duration,
                                           TweenOptions options);
    TweenId Add(std::unique_ptr<Tween> tween);
    // False when its target is gone.
    bool CaptureStart(Tween& tween);
    void Apply(Tween& tween, float eased);
    // Moves a tween on by dt (it may end, and its callbacks may add or cancel tweens).
    void Step(Tween& tween, double dt);
    void Finish(Tween& tween, float progress);
    TweenId GraphicTween(GameObject& object, Kind kind, bool onText, glm::vec4 to, float duration,
                         TweenOptions options);

    Engine& engine_;
    // Owned one by one so that a tween stays put while its callbacks add others.
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool advancing_ = false;
    TweenId nextId_ = 1;
};

}  // namespace hr
