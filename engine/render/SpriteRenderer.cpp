/*
 * Registers SpriteRenderer with its sprite and tint during static initialisation, through a typed
 * Describe function.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

void Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
}

const TypeRegistration<SpriteRenderer> kSpriteRenderer("SpriteRenderer", Describe);

}  // namespace
}  // namespace hr
