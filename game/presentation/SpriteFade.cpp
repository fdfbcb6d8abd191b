#include "game/presentation/SpriteFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<SpriteFade> kSpriteFade("SpriteFade", [](auto& t) {
    t.Field("fadeSpeed", &SpriteFade::fadeSpeed);
});

}  // namespace

void SpriteFade::Start() {
    spriteRenderer_ = GetComponent<hr::SpriteRenderer>();
    if (!spriteRenderer_) {
        hr::Log::Errorf("SpriteFade: no SpriteRenderer component found on '{}'", GetGameObject().Path());
        return;
    }
    StartCoroutine(FadeOut(), "SpriteFade");
}

hr::Task SpriteFade::FadeOut() {
    // The test reads the alpha from the start of the step, so one frame passes at 0 before the end.
    float alpha = spriteRenderer_->color.a;
    while (alpha > 0.0f) {
        hr::SpriteRenderer& sprite = *spriteRenderer_;
        alpha = sprite.color.a;
        sprite.color.a = std::clamp(alpha - fadeSpeed * GetEngine().time.deltaTime, 0.0f, 1.0f);
        co_await hr::NextFrame();
    }
    hr::Log::Info("Fade complete!");
    GetGameObject().SetActive(false);
}

}  // namespace game
