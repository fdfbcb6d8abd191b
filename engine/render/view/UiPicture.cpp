/*
 * Computes plain 2D geometry and line breaks for UI pictures, without any drawing calls or state
 * kept between calls. The shapes come back as a FillFan, a centre plus rim points in order, where
 * neighbouring points form a triangle with the centre. Straight fills are written out as four
 * corners, while radial fills go through Sweep, which picks the angles and lets RayToEdge turn
 * each one into a rim point. Text wrapping is separate and relies on the caller's measure function
 * for widths.
 */
#include "engine/render/view/UiPicture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/ui/UnitFloat.h"

namespace hr {
namespace {

// Where a ray from `origin` at `degrees` (counter-clockwise from +x) leaves `rect`.
glm::vec2 RayToEdge(const UiRect& rect, glm::vec2 origin, float degrees) {
    glm::vec2 dir{std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
    float t = 1e30f;
    for (int axis = 0; axis < 2; ++axis) {
        // Only the edge the ray faces counts on each axis, and the nearer hit wins. The threshold
        // matters beyond division by zero: cos(90°) in float is a tiny negative number, so a ray
        // going straight up from the left edge would otherwise stop at t = 0.
        if (dir[axis] > 1e-6f) t = std::min(t, (rect.max[axis] - origin[axis]) / dir[axis]);
        if (dir[axis] < -1e-6f) t = std::min(t, (rect.min[axis] - origin[axis]) / dir[axis]);
    }
    return origin + dir * std::max(t, 0.0f);
}

// A clockwise sweep of `sweep` degrees from `start` around `origin`, with the rectangle's corners kept.
FillFan Sweep(const UiRect& rect, glm::vec2 origin, float start, float sweep) {
    FillFan fan{origin, {}};
    std::vector<float> angles;
    for (float a = 0.0f; a < sweep; a += 6.0f)
        angles.push_back(a);
    // A straight line between two 6-degree steps would cut off a corner lying between them, so
    // corners inside the sweep become rim points too.
    for (glm::vec2 corner :
         {rect.min, rect.max, glm::vec2(rect.min.x, rect.max.y), glm::vec2(rect.max.x, rect.min.y)}) {
        glm::vec2 d = corner - origin;
        if (glm::length(d) < 1e-6f) continue;
        float a = start - glm::degrees(std::atan2(d.y, d.x));
        // Wraps into 0 to 360, as fmod keeps the sign: from start 90, a corner at 135 gives -45,
        // then 315.
        a = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
        if (a < sweep) angles.push_back(a);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    for (float a : angles)
        fan.points.push_back(RayToEdge(rect, origin, start - a));
    return fan;
}

}  // namespace

FillFan FillShape(const UiRect& rect, FillMethod method, float amount, bool fromEnd) {
    float t = UnitFloat::Clamp(amount);
    // An empty fill has a centre but no points.
    if (t <= 0.0f) return {rect.min, {}};
    glm::vec2 size = rect.Size();
    switch (method) {
        case FillMethod::Vertical: {
            if (fromEnd) {
                float bottom = rect.max.y - size.y * t;
                return {rect.max, {{rect.min.x, rect.max.y}, {rect.min.x, bottom}, {rect.max.x, bottom}}};
            }
            float top = rect.min.y + size.y * t;
            return {rect.min, {{rect.max.x, rect.min.y}, {rect.max.x, top}, {rect.min.x, top}}};
        }
        // The radial fills ignore fromEnd.
        case FillMethod::Radial90:
            return Sweep(rect, rect.min, 90.0f, 90.0f * t);
        case FillMethod::Radial180:
            return Sweep(rect, {rect.Center().x, rect.min.y}, 180.0f, 180.0f * t);
        case FillMethod::Radial360:
            return Sweep(rect, rect.Center(), 90.0f, 360.0f * t);
        case FillMethod::Horizontal:
        default: {
            if (fromEnd) {
                // With x from 0 to 200 and t = 0.25, left is 150, so the strip covers 150 to 200.
                float left = rect.max.x - size.x * t;
                return {rect.max, {{rect.max.x, rect.min.y}, {left, rect.min.y}, {left, rect.max.y}}};
            }
            float right = rect.min.x + size.x * t;
            return {rect.min, {{right, rect.min.y}, {right, rect.max.y}, {rect.min.x, rect.max.y}}};
        }
    }
}

FillFan EllipseShape(const UiRect& rect, int segments) {
    segments = std::max(segments, 3);
    FillFan fan{rect.Center(), {}};
    const glm::vec2 radius = rect.Size() * 0.5f;
    // Runs to segments inclusive, so the last point repeats the first and closes the outline.
    for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * float(i) / float(segments);
        fan.points.push_back(fan.centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return fan;
}

FillFan ArrowShape(glm::vec2 tip, float degrees, float size) {
    glm::vec2 along{std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
    glm::vec2 across{-along.y, along.x};
    glm::vec2 back = tip - along * size;
    // For size 10 the base lies 10 behind the tip and is 12 wide.
    return {tip, {back + across * size * 0.6f, back - across * size * 0.6f}};
}

std::vector<std::string> WrapText(std::string_view text, float width,
                                  const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= keeps empty paragraphs: empty text gives one empty line, and a trailing newline
    // adds one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            std::string_view word =
                paragraph.substr(at, space == std::string_view::npos ? paragraph.npos : space - at);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word wider than the limit still gets its own line, since an empty line accepts
            // anything; words are never split.
            if (!line.empty() && measure(candidate) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace hr
