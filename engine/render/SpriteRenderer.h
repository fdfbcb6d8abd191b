// SpriteRenderer: a sprite drawn in the world (a footprint, a marker on the floor), tinted by `color`;
// fading one out means lowering the colour's alpha. Headless runs only keep the values.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace hr {

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;  // none draws nothing
    glm::vec4 color{1.0f};           // RGBA tint 0..1
};

}  // namespace hr
