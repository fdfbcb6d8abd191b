// WorldPicture: what the 3D view shows this frame, as plain shapes for a renderer to draw.
//
// Seen through the rendering camera (Camera::Rendering: the highest-depth live one) with its field of
// view and clip planes. Every active object contributes what the player would see of it:
//   - a live MeshRenderer: its primitive, in its material's colour; a SpriteRenderer: a flat 1 m card;
//     a LineRenderer: a flat strip of its width through its points (a path guide); an Image on a
//     world-space canvas: a flat card of its rectangle, tinted like a sprite card;
//   - a character (a live CharacterController or NavMeshAgent, or a SkinnedMeshRenderer outside one):
//     a figure — capsule body, head and a marker on the side it faces — coloured from the body's
//     material;
//   - a car (a live VehicleController): a body, a cabin and four wheels, fitted to its box collider;
//   - otherwise its live colliders as their shapes; trigger volumes faint and see-through.
// Colours come from a material's "_Color", else from its name, else from the object's name, so a
// thing keeps its colour from run to run. Lighting is one directional light and an ambient term.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hr {

class Engine;
class GameObject;
struct Material;

enum class ShapeKind { Box, Sphere, Cylinder, Plane };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::mat4 model{1.0f};  // the unit shape (1 m box, sphere or cylinder of diameter 1 and height 1,
                            // plane 1 x 1 facing +y) to the world
    glm::vec4 color{1.0f};
    const GameObject* object = nullptr;  // whose shape it is
};

struct WorldPicture {
    bool hasCamera = false;      // without a camera only the background shows
    glm::mat4 view{1.0f};        // world to view (OpenGL convention: looking down -z)
    glm::mat4 projection{1.0f};  // view to clip space
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f};  // the way the light travels, normalised
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambientColor{0.0f};
    glm::vec4 background{0.0f};  // sky
    // Opaque ones near to far, then see-through ones far to near; with a camera, only those that
    // may be in view, small ones pressed against the camera or standing between it and an object
    // tagged "Player" made see-through, and that object's own opaque figure drawn last of all.
    std::vector<WorldShape> shapes;
    std::vector<const GameObject*> focus;  // the active objects tagged "Player"

    // Where `world` lands, in pixels of a `size` screen from its bottom-left corner (z: depth ahead).
    glm::vec3 Project(glm::vec3 world, glm::vec2 size) const;
};

// The picture for a screen of width / height `aspect`.
WorldPicture PictureWorld(const Engine& engine, float aspect);

// A colour of its own for a name: the same name always gives the same colour.
glm::vec4 ColorFromName(std::string_view name);
// A material's "_Color" where it sets one, else the colour of its name; `fallback` without a material.
glm::vec4 MaterialColor(const Material* material, glm::vec4 fallback);

}  // namespace hr
