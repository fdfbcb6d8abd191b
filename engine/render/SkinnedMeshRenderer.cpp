/*
 * Registers SkinnedMeshRenderer with its material field during static initialisation, through a
 * typed Describe function.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

void Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("material", &SkinnedMeshRenderer::material);
}

const TypeRegistration<SkinnedMeshRenderer> kSkinnedMeshRenderer("SkinnedMeshRenderer", Describe);

}  // namespace
}  // namespace hr
