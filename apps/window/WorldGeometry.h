// WorldGeometry: what the window's top-down "World" view draws, as outlines on the ground plane.
//
// The ground plane is world (x, z) seen from above: +x to the right, +z (forward) up the screen.
// Collider outlines follow the same placement and scaling as the physics world (absolute lossy scale;
// spheres by the largest axis, capsules by their own axis along and the larger other axis across;
// a character controller's capsule stays upright, only its centre turns with the object). Kept in the header,
// with no window library, so its tests build in every configuration.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace hr::window {

inline glm::vec2 Ground(glm::vec3 world) {
    return {world.x, world.z};
}

// The convex hull of points, counter-clockwise (x right, y up), without repeated or collinear points.
inline std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {  // lower half
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper half
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

// A collider seen from above.
struct Footprint {
    enum class Kind { Polygon, Circle, Capsule };
    Kind kind = Kind::Polygon;
    std::vector<glm::vec2> points;  // polygon: its hull; circle: the centre; capsule: the two ends
    float radius = 0.0f;            // circle and capsule, metres
};

inline Footprint FootprintOf(const Collider& collider) {
    const Transform& xf = collider.GetTransform();
    const bool upright = dynamic_cast<const CharacterController*>(&collider) != nullptr;
    const glm::quat rotation = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : xf.Rotation();
    const glm::vec3 signedScale = xf.LossyScale();
    const glm::vec3 scale = glm::abs(signedScale);
    const ColliderShape shape = collider.Shape();
    const glm::vec3 centre = xf.Position() + xf.Rotation() * (shape.center * signedScale);

    Footprint out;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 half = glm::abs(shape.size) * scale * 0.5f;
            std::vector<glm::vec2> corners;
            for (int i = 0; i < 8; ++i) {
                glm::vec3 c((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z);
                corners.push_back(Ground(centre + rotation * c));
            }
            out.kind = Footprint::Kind::Polygon;
            out.points = ConvexHull(std::move(corners));
            break;
        }
        case ColliderShape::Kind::Sphere:
            out.kind = Footprint::Kind::Circle;
            out.points = {Ground(centre)};
            out.radius = std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = shape.direction >= 0 && shape.direction <= 2 ? shape.direction : 1;
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            out.radius = std::abs(shape.radius) * across;
            float cylinder = std::max(std::abs(shape.height) * scale[axis] - 2.0f * out.radius, 0.0f);
            glm::vec3 direction(0.0f);
            direction[axis] = 1.0f;
            glm::vec3 half = rotation * direction * (cylinder * 0.5f);
            glm::vec2 a = Ground(centre - half), b = Ground(centre + half);
            if (glm::distance(a, b) < 1e-4f) {
                out.kind = Footprint::Kind::Circle;
                out.points = {Ground(centre)};
            } else {
                out.kind = Footprint::Kind::Capsule;
                out.points = {a, b};
            }
            break;
        }
    }
    return out;
}

// Ground-plane bounds of a footprint (for fitting the view).
inline void ExtendBounds(const Footprint& f, glm::vec2& lo, glm::vec2& hi) {
    for (glm::vec2 p : f.points) {
        lo = glm::min(lo, p - glm::vec2(f.radius));
        hi = glm::max(hi, p + glm::vec2(f.radius));
    }
}

// The mapping between the ground plane and the view's pixels (y grows downwards on screen).
struct GroundView {
    glm::vec2 screenCentre{0.0f};  // pixel position of `centre`
    glm::vec2 centre{0.0f};        // ground point shown at the middle
    float pixelsPerMetre = 20.0f;

    glm::vec2 ToScreen(glm::vec2 ground) const {
        glm::vec2 d = (ground - centre) * pixelsPerMetre;
        return {screenCentre.x + d.x, screenCentre.y - d.y};
    }
    glm::vec2 ToGround(glm::vec2 screen) const {
        glm::vec2 d = screen - screenCentre;
        return centre + glm::vec2(d.x, -d.y) / pixelsPerMetre;
    }
    // Centres on bounds [lo, hi] and zooms so they fill `size` pixels less a margin on each side.
    void Fit(glm::vec2 lo, glm::vec2 hi, glm::vec2 size, float margin = 16.0f) {
        centre = (lo + hi) * 0.5f;
        glm::vec2 extent = glm::max(hi - lo, glm::vec2(1.0f));
        glm::vec2 room = glm::max(size - glm::vec2(2.0f * margin), glm::vec2(1.0f));
        pixelsPerMetre = std::min(room.x / extent.x, room.y / extent.y);
    }
};

}  // namespace hr::window
