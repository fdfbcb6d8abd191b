/*
 * Registers MeshRenderer and its four fields under the names given here, during static
 * initialisation; it has no other behaviour.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<MeshRenderer> kMeshRenderer("MeshRenderer", [](auto& t) {
    t.Field("primitive", &MeshRenderer::primitive);
    t.Field("material", &MeshRenderer::material);
    t.Field("center", &MeshRenderer::center);
    t.Field("size", &MeshRenderer::size);
});

}  // namespace
}  // namespace hr
