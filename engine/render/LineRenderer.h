// LineRenderer: a polyline drawn through world-space points (a path guide, a rope). Headless runs only
// keep the points.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace hr {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;  // world-space points, in drawing order
    float width = 0.1f;                // metres
    Material* material = nullptr;      // its colour, as for MeshRenderer

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Resizes the line; new points start at the origin.
    void SetPositionCount(int count);
    // Moves point `index`; an index outside the line is reported and ignored.
    void SetPosition(int index, glm::vec3 position);
};

}  // namespace hr
