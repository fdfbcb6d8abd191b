// MeshRenderer: a visible shape on an object — a unit primitive scaled, turned and placed by the
// object's transform (a 1 m cube, a 1 m sphere, a 2 m capsule, a 10 m plane, a 2 m cylinder), drawn
// in its material's colour. Objects with colliders but no renderer are drawn as their collider
// shapes; a renderer says what the player sees where that is not the same (floors, props, markers).
// Headless runs only keep the settings.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/serial/Codec.h"

namespace hr {

enum class PrimitiveType : int {
    Cube = 0,      // 1 x 1 x 1, centred
    Sphere = 1,    // diameter 1, centred
    Capsule = 2,   // diameter 1, 2 high along y, centred
    Plane = 3,     // 10 x 10 on x and z, facing +y
    Cylinder = 4,  // diameter 1, 2 high along y, centred
};

class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Material* material = nullptr;  // its "_Color", else a colour of its own from the material's name
    glm::vec3 center{0.0f};        // offset of the shape in the object's local frame
    glm::vec3 size{1.0f};          // scale of the unit shape in the object's local frame
};

template <>
struct EnumNames<PrimitiveType> {
    static constexpr const char* kind = "primitive";
    static constexpr const char* names[] = {"cube", "sphere", "capsule", "plane", "cylinder"};
};

}  // namespace hr
