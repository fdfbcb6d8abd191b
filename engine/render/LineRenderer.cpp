/*
 * Registers the line's fields for serialisation and edits its points by count or by index,
 * tolerating bad values from callers.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<LineRenderer> kLineRenderer("LineRenderer", [](auto& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("width", &LineRenderer::width);
    t.Field("material", &LineRenderer::material);
});

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    // A negative count is taken as 0, as the cast would turn it into a huge size. Shrinking drops
    // points from the end.
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Errorf("{}: LineRenderer has no point {} (it has {})", GetGameObject().Path(), index,
                    PositionCount());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

}  // namespace hr
