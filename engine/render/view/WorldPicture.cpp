#include "engine/render/view/WorldPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"

namespace hr {
namespace {

constexpr glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 1.0f};
constexpr glm::vec4 kMarker{0.12f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 kGlass{0.55f, 0.68f, 0.78f, 1.0f};
constexpr glm::vec4 kTyre{0.1f, 0.1f, 0.1f, 1.0f};
constexpr float kTriggerAlpha = 0.18f;
constexpr float kCloseSize = 1.5f;  // metres of radius up to which a shape at the camera is seen through
constexpr float kCloseGap = 0.6f;   // metres from the camera to such a shape's bounds
constexpr float kCloseAlpha = 0.3f;
constexpr float kOccluderAlpha = 0.3f;  // a wall between the camera and the player

glm::mat4 Place(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

template <class T>
const T* Live(const GameObject& object) {
    for (const T* c : object.GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

class Painter {
public:
    explicit Painter(WorldPicture& picture) : picture_(picture) {}

    void Add(ShapeKind kind, const glm::mat4& model, glm::vec4 color, const GameObject& object) {
        (color.a < 1.0f ? seeThrough_ : picture_.shapes).push_back({kind, model, color, &object});
    }
    // A capsule of diameter 1 and height 2 along y, in `model`'s frame.
    void AddCapsule(const glm::mat4& model, glm::vec4 color, const GameObject& object) {
        Add(ShapeKind::Cylinder, model, color, object);
        Add(ShapeKind::Sphere, model * glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), color, object);
        Add(ShapeKind::Sphere, model * glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), color, object);
    }
    // Ends the picture: see-through shapes after the opaque ones.
    void Finish() { picture_.shapes.insert(picture_.shapes.end(), seeThrough_.begin(), seeThrough_.end()); }

    void Walk(const GameObject& object, bool insideCharacter) {
        if (!object.ActiveInHierarchy()) return;
        if (object.CompareTag("Player")) picture_.focus.push_back(&object);
        bool character = false;
        if (const MeshRenderer* mesh = Live<MeshRenderer>(object)) DrawMesh(object, *mesh);
        if (const SpriteRenderer* sprite = Live<SpriteRenderer>(object); sprite && sprite->sprite) {
            // A flat card in the object's x-y plane, 1 m across, tinted.
            glm::vec4 color = ColorFromName(sprite->sprite->name) * sprite->color;
            glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));
            Add(ShapeKind::Plane, object.GetTransform().LocalToWorld() * upright, color, object);
        }
        if (const LineRenderer* line = Live<LineRenderer>(object)) DrawLine(object, *line);
        if (const Image* image = Live<Image>(object); image && OnWorldCanvas(object))
            DrawWorldImage(object, *image);
        if (Live<VehicleController>(object) && !Live<MeshRenderer>(object)) {
            DrawCar(object);
        } else if (IsCharacter(object, insideCharacter)) {
            DrawCharacter(object);
            character = true;
        } else if (!Live<MeshRenderer>(object)) {
            for (const Collider* collider : object.GetComponents<Collider>())
                if (collider->IsActiveAndEnabled()) DrawCollider(object, *collider);
        }
        for (const GameObject* child : object.Children())
            Walk(*child, insideCharacter || character);
    }

private:
    static bool IsCharacter(const GameObject& object, bool insideCharacter) {
        if (Live<CharacterController>(object) || Live<NavMeshAgent>(object)) return true;
        return !insideCharacter && Live<SkinnedMeshRenderer>(object);
    }

    void DrawMesh(const GameObject& object, const MeshRenderer& mesh) {
        glm::mat4 model = object.GetTransform().LocalToWorld() *
                          glm::translate(glm::mat4(1.0f), mesh.center) *
                          glm::scale(glm::mat4(1.0f), mesh.size);
        glm::vec4 color = MaterialColor(mesh.material, ColorFromName(object.Name()));
        switch (mesh.primitive) {
            case PrimitiveType::Sphere:
                Add(ShapeKind::Sphere, model, color, object);
                break;
            case PrimitiveType::Capsule:
                AddCapsule(model, color, object);
                break;
            case PrimitiveType::Plane:
                Add(ShapeKind::Plane, model * glm::scale(glm::mat4(1.0f), {10, 1, 10}), color, object);
                break;
            case PrimitiveType::Cylinder:
                Add(ShapeKind::Cylinder, model * glm::scale(glm::mat4(1.0f), {1, 2, 1}), color, object);
                break;
            case PrimitiveType::Cube:
            default:
                Add(ShapeKind::Box, model, color, object);
                break;
        }
    }

    // Placed as the physics world places it: absolute lossy scale, spheres by the largest axis,
    // capsules by their own axis along and the larger other axis across.
    void DrawCollider(const GameObject& object, const Collider& collider) {
        const Transform& xf = object.GetTransform();
        const glm::quat rotation = xf.Rotation();
        const glm::vec3 signedScale = xf.LossyScale(), scale = glm::abs(signedScale);
        const ColliderShape shape = collider.Shape();
        const glm::vec3 centre = xf.Position() + rotation * (shape.center * signedScale);
        glm::vec4 color = ColorFromName(object.Name());
        if (collider.isTrigger) color.a = kTriggerAlpha;
        switch (shape.kind) {
            case ColliderShape::Kind::Box:
                Add(ShapeKind::Box, Place(centre, rotation, glm::abs(shape.size) * scale), color, object);
                break;
            case ColliderShape::Kind::Sphere: {
                float d = 2.0f * std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z});
                Add(ShapeKind::Sphere, Place(centre, rotation, glm::vec3(d)), color, object);
                break;
            }
            case ColliderShape::Kind::Capsule: {
                int axis = shape.direction >= 0 && shape.direction <= 2 ? shape.direction : 1;
                float radius =
                    std::abs(shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                float length = std::max(std::abs(shape.height) * scale[axis] - 2.0f * radius, 0.0f);
                // The unit capsule runs along y: turn it onto the collider's axis.
                glm::quat onAxis(1, 0, 0, 0);
                if (axis == 0) onAxis = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
                if (axis == 2) onAxis = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                glm::mat4 frame = Place(centre, rotation * onAxis, glm::vec3(1.0f));
                Add(ShapeKind::Cylinder,
                    frame * glm::scale(glm::mat4(1.0f), {2 * radius, length, 2 * radius}), color, object);
                for (float end : {-0.5f, 0.5f})
                    Add(ShapeKind::Sphere,
                        frame * Place({0, end * length, 0}, {1, 0, 0, 0}, glm::vec3(2 * radius)), color,
                        object);
                break;
            }
        }
    }

    // Whether the topmost canvas on `object` or above it is placed in the scene (a sign over the
    // field) rather than laid over the screen.
    static bool OnWorldCanvas(const GameObject& object) {
        const Canvas* root = nullptr;
        for (const GameObject* o = &object; o; o = o->Parent())
            if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
        return root && root->Enabled() && root->renderMode == RenderMode::WorldSpace;
    }

    // An image on a world-space canvas: a flat card of its rectangle in the object's x-y plane (canvas
    // units scaled by the object's transform), tinted like a sprite card.
    void DrawWorldImage(const GameObject& object, const Image& image) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        glm::vec2 size = rect ? glm::abs(rect->sizeDelta) : glm::vec2(100.0f);
        glm::vec4 color = (image.sprite ? ColorFromName(image.sprite->name) : glm::vec4(1.0f)) * image.color;
        glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));
        Add(ShapeKind::Plane,
            object.GetTransform().LocalToWorld() * glm::scale(glm::mat4(1.0f), {size.x, size.y, 1.0f}) *
                upright,
            color, object);
    }

    // A line as a flat strip of its width, one box a segment, in its material's colour.
    static constexpr float kLineThickness = 0.02f;  // metres
    void DrawLine(const GameObject& object, const LineRenderer& line) {
        glm::vec4 color = MaterialColor(line.material, ColorFromName(object.Name()));
        const float width = std::max(line.width, 0.01f);
        for (std::size_t i = 1; i < line.positions.size(); ++i) {
            glm::vec3 from = line.positions[i - 1], to = line.positions[i];
            glm::vec3 along = to - from;
            float length = glm::length(along);
            if (!(length > 1e-4f) || !std::isfinite(length)) continue;
            glm::quat turn = LookRotation(along / length);
            // Lying on the points rather than through them, so a guide on the ground shows.
            glm::vec3 middle = (from + to) * 0.5f + glm::vec3(0, 0.5f * kLineThickness, 0);
            Add(ShapeKind::Box, Place(middle, turn, {width, kLineThickness, length + width}), color, object);
        }
    }

    // A standing figure: body, head, and a dark marker on the face so the player sees where it looks.
    void DrawCharacter(const GameObject& object) {
        const Transform& xf = object.GetTransform();
        glm::vec3 scale = glm::abs(xf.LossyScale());
        glm::vec3 feet = xf.Position();
        float height = 1.8f * scale.y, radius = 0.3f * std::max(scale.x, scale.z);
        if (const CharacterController* cc = Live<CharacterController>(object)) {
            height = std::abs(cc->height) * scale.y;
            radius = std::abs(cc->radius) * std::max(scale.x, scale.z);
            feet = xf.Position() + xf.Rotation() * (cc->center * xf.LossyScale()) -
                   glm::vec3(0, height * 0.5f, 0);
        } else if (const NavMeshAgent* agent = Live<NavMeshAgent>(object)) {
            height = agent->height;
            radius = agent->radius;
            feet = xf.Position() - glm::vec3(0, agent->baseOffset, 0);
        }
        height = std::max(height, 0.1f);
        radius = std::clamp(radius, 0.05f, height * 0.3f);
        glm::vec3 forward = xf.Forward();
        forward.y = 0.0f;
        float yaw = glm::length(forward) > 1e-4f ? std::atan2(forward.x, forward.z) : 0.0f;
        glm::quat facing = glm::angleAxis(yaw, glm::vec3(0, 1, 0));

        const SkinnedMeshRenderer* body = object.GetComponentInChildren<SkinnedMeshRenderer>();
        glm::vec4 color = MaterialColor(body ? body->material : nullptr, ColorFromName(object.Name()));
        float bodyHeight = height * 0.76f, bodyRadius = radius * 0.9f;
        // The unit capsule is 2 high with caps of radius 0.5: scale it to the body's size.
        float along = std::max(bodyHeight - 2.0f * bodyRadius, 0.0f);
        glm::mat4 frame = Place(feet + glm::vec3(0, bodyHeight * 0.5f, 0), facing, glm::vec3(1.0f));
        Add(ShapeKind::Cylinder, frame * glm::scale(glm::mat4(1.0f), {2 * bodyRadius, along, 2 * bodyRadius}),
            color, object);
        for (float end : {-0.5f, 0.5f})
            Add(ShapeKind::Sphere,
                frame * Place({0, end * along, 0}, {1, 0, 0, 0}, glm::vec3(2 * bodyRadius)), color, object);
        float head = height * 0.22f;
        glm::vec3 headCentre = feet + glm::vec3(0, height - head * 0.5f, 0);
        Add(ShapeKind::Sphere, Place(headCentre, facing, glm::vec3(head)), kSkin, object);
        Add(ShapeKind::Box,
            Place(headCentre + facing * glm::vec3(0, head * 0.05f, head * 0.42f), facing,
                  glm::vec3(head * 0.55f, head * 0.18f, head * 0.25f)),
            kMarker, object);
    }

    // A car: body, cabin and four wheels, fitted to its box collider when it has one.
    void DrawCar(const GameObject& object) {
        glm::vec3 center{0, 0.75f, 0}, size{1.8f, 1.5f, 4.2f};
        for (const Collider* c : object.GetComponents<Collider>()) {
            ColliderShape shape = c->Shape();
            if (!c->isTrigger && shape.kind == ColliderShape::Kind::Box) {
                center = shape.center;
                size = glm::abs(shape.size);
                break;
            }
        }
        const glm::mat4 toWorld = object.GetTransform().LocalToWorld();
        glm::vec4 paint = ColorFromName(object.Name());
        auto box = [&](glm::vec3 c, glm::vec3 s, glm::vec4 color) {
            Add(ShapeKind::Box, toWorld * Place(c, {1, 0, 0, 0}, s), color, object);
        };
        float bottom = center.y - size.y * 0.5f, wheel = std::min(size.y * 0.42f, size.z * 0.22f);
        box(center + glm::vec3(0, -size.y * 0.5f + wheel * 0.5f + size.y * 0.22f, 0),
            {size.x, size.y * 0.44f, size.z}, paint);
        box(center + glm::vec3(0, size.y * 0.22f, -size.z * 0.06f),
            {size.x * 0.86f, size.y * 0.42f, size.z * 0.52f}, kGlass);
        glm::quat sideways = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.32f, 0.32f}) {
                glm::vec3 at{center.x + x * (size.x - wheel * 0.35f), bottom + wheel * 0.5f,
                             center.z + z * size.z};
                Add(ShapeKind::Cylinder, toWorld * Place(at, sideways, {wheel, wheel * 0.35f, wheel}), kTyre,
                    object);
            }
    }

    WorldPicture& picture_;
    std::vector<WorldShape> seeThrough_;
};

// The sphere round a unit shape (each fits in a ball of radius sqrt(3) / 2 about its centre) placed
// by `model`: its centre and radius.
glm::vec4 Bounds(const glm::mat4& model) {
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    return {glm::vec3(model[3]), 0.8661f * scale};
}

// Whether the segment from `from` to `to` passes through the box round the unit shape that `model`
// places (a slab test in the shape's own space).
bool Crosses(const glm::mat4& model, glm::vec3 from, glm::vec3 to) {
    const glm::mat4 inverse = glm::inverse(model);
    const glm::vec3 a = glm::vec3(inverse * glm::vec4(from, 1.0f));
    const glm::vec3 d = glm::vec3(inverse * glm::vec4(to, 1.0f)) - a;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] < -0.5f || a[axis] > 0.5f) return false;
            continue;
        }
        float t0 = (-0.5f - a[axis]) / d[axis], t1 = (0.5f - a[axis]) / d[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave) return false;
    }
    return std::isfinite(enter) && std::isfinite(leave);
}

// Where the player is seen: the middle of the shapes drawn for each object tagged "Player".
std::vector<glm::vec3> FocusPoints(const WorldPicture& picture) {
    std::vector<glm::vec3> points;
    for (const GameObject* focus : picture.focus) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (const WorldShape& shape : picture.shapes)
            if (shape.object == focus) sum += glm::vec3(shape.model[3]), ++count;
        if (count > 0) points.push_back(sum / float(count));
    }
    return points;
}

// Leaves out what lies wholly outside the view, and orders the rest for drawing: opaque shapes near
// to far (what is hidden then costs no shading), see-through ones far to near (so they blend right).
// What stands between the camera and the player is seen through, so she is never lost behind a wall.
void FitToView(WorldPicture& picture) {
    const std::vector<glm::vec3> focusPoints = FocusPoints(picture);
    auto isFocus = [&](const GameObject* object) {
        return std::find(picture.focus.begin(), picture.focus.end(), object) != picture.focus.end();
    };
    const glm::mat4 clip = picture.projection * picture.view;
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row{clip[0][i], clip[1][i], clip[2][i], clip[3][i]};
        glm::vec4 w{clip[0][3], clip[1][3], clip[2][3], clip[3][3]};
        planes[2 * i] = w + row;
        planes[2 * i + 1] = w - row;
    }
    struct Placed {
        WorldShape shape;
        float distance;
    };
    std::vector<Placed> opaque, seeThrough;
    for (const WorldShape& shape : picture.shapes) {
        glm::vec4 ball = Bounds(shape.model);
        bool inside = std::isfinite(ball.w);
        for (const glm::vec4& plane : planes)
            if (inside && glm::dot(glm::vec3(plane), glm::vec3(ball)) + plane.w <
                              -ball.w * glm::length(glm::vec3(plane)))
                inside = false;
        if (!inside) continue;
        float distance = glm::length(glm::vec3(ball) - picture.cameraPosition);
        Placed placed{shape, distance};
        // A small thing the camera is pressed against (the teacher's head with a wall at her back)
        // would fill the screen: it is seen through instead.
        if (ball.w < kCloseSize && distance - ball.w < kCloseGap)
            placed.shape.color.a = std::min(placed.shape.color.a, kCloseAlpha);
        if (placed.shape.color.a >= 1.0f && shape.kind != ShapeKind::Plane && !isFocus(shape.object))
            for (glm::vec3 focus : focusPoints)
                if (Crosses(shape.model, picture.cameraPosition, focus)) {
                    placed.shape.color.a = kOccluderAlpha;
                    break;
                }
        (placed.shape.color.a < 1.0f ? seeThrough : opaque).push_back(placed);
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    // The player's own figure comes last, so the faint walls in front of her do not veil her.
    std::vector<Placed> focused;
    auto mine = std::stable_partition(opaque.begin(), opaque.end(),
                                      [&](const Placed& p) { return !isFocus(p.shape.object); });
    focused.assign(mine, opaque.end());
    opaque.erase(mine, opaque.end());
    picture.shapes.clear();
    for (const auto* list : {&opaque, &seeThrough, &focused})
        for (const Placed& p : *list)
            picture.shapes.push_back(p.shape);
}

}  // namespace

glm::vec4 ColorFromName(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float saturation = 0.35f + 0.25f * static_cast<float>((h >> 9) % 100u) / 100.0f;
    float value = 0.65f + 0.25f * static_cast<float>((h >> 17) % 100u) / 100.0f;
    float chroma = value * saturation;
    float x = chroma * (1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f));
    glm::vec3 rgb = hue < 1   ? glm::vec3(chroma, x, 0)
                    : hue < 2 ? glm::vec3(x, chroma, 0)
                    : hue < 3 ? glm::vec3(0, chroma, x)
                    : hue < 4 ? glm::vec3(0, x, chroma)
                    : hue < 5 ? glm::vec3(x, 0, chroma)
                              : glm::vec3(chroma, 0, x);
    return {rgb + glm::vec3(value - chroma), 1.0f};
}

glm::vec4 MaterialColor(const Material* material, glm::vec4 fallback) {
    if (!material) return fallback;
    auto it = material->properties.find("_Color");
    if (it != material->properties.end())
        if (const glm::vec4* c = std::get_if<glm::vec4>(&it->second)) return *c;
    return ColorFromName(material->name);
}

glm::vec3 WorldPicture::Project(glm::vec3 world, glm::vec2 size) const {
    glm::vec4 eye = view * glm::vec4(world, 1.0f);
    glm::vec4 clip = projection * eye;
    glm::vec2 ndc = std::abs(clip.w) > 1e-6f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    return {(ndc * 0.5f + 0.5f) * size, -eye.z};
}

WorldPicture PictureWorld(const Engine& engine, float aspect) {
    WorldPicture picture;
    // Low enough that walls facing different ways are told apart, high enough to light the floors.
    picture.lightDirection = glm::normalize(glm::vec3(0.5f, -0.8f, 0.35f));
    picture.lightColor = glm::vec3(0.65f);
    picture.ambientColor = glm::vec3(0.4f);
    picture.background = {0.56f, 0.76f, 0.93f, 1.0f};
    if (const Camera* camera = Camera::Rendering(engine)) {
        const Transform& xf = camera->GetTransform();
        picture.hasCamera = true;
        picture.cameraPosition = xf.Position();
        glm::mat4 pose = glm::translate(glm::mat4(1.0f), xf.Position()) * glm::mat4_cast(xf.Rotation());
        // The engine looks along +z; OpenGL's view space looks along -z.
        picture.view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(pose);
        float fov =
            std::clamp(std::isfinite(camera->fieldOfView) ? camera->fieldOfView : 60.0f, 1.0f, 179.0f);
        float nearPlane = std::max(camera->nearClipPlane, 0.01f);
        float farPlane = std::max(camera->farClipPlane, nearPlane * 2.0f);
        picture.projection =
            glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
    }
    Painter painter(picture);
    for (const GameObject* root : engine.Roots())
        painter.Walk(*root, false);
    painter.Finish();
    if (picture.hasCamera) FitToView(picture);
    return picture;
}

}  // namespace hr
