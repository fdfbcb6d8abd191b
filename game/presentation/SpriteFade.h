// SpriteFade: fades the sprite on its own object to transparent at `fadeSpeed` alpha units per
// second of game time, then deactivates the object. Without a sprite renderer it logs an error and
// does nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class SpriteFade : public hr::Component {
public:
    float fadeSpeed = 0.5f;  // alpha per second

    // The renderer found on this object when the component started (null when there is none).
    hr::SpriteRenderer* Renderer() const { return spriteRenderer_.Get(); }

    void Start() override;

private:
    hr::Task FadeOut();

    hr::Ref<hr::SpriteRenderer> spriteRenderer_;
};

}  // namespace game
