/*
 * Converts, blends and builds rotations and moves vectors, as stateless functions on glm.
 * QuatFromEuler and EulerFromQuat must keep the same axis order to undo each other. Near-zero
 * lengths are caught before a division could yield NaN.
 */
#include "engine/core/Math.h"

#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace hr {

float NormalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -0.00001 rounds to 360 after the addition, so values this close to a
    // full turn become 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

glm::quat QuatFromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

glm::vec3 EulerFromQuat(glm::quat q) {
    float yaw, pitch, roll;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
    glm::vec3 d = glm::degrees(glm::vec3(pitch, yaw, roll));
    return {NormalizeDegrees(d.x), NormalizeDegrees(d.y), NormalizeDegrees(d.z)};
}

glm::quat LerpRotation(glm::quat from, glm::quat to, float t) {
    // q and -q are the same rotation; flipping the sign keeps the blend on the shorter arc.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

glm::quat SlerpRotation(glm::quat from, glm::quat to, float t) {
    return glm::normalize(glm::slerp(from, to, t));
}

glm::vec3 SlerpVector(glm::vec3 from, glm::vec3 to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return glm::mix(from, to, t);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle < 1e-6f) return glm::mix(from, to, t);
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis across them will do.
        axis = glm::cross(a, std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5: 45 degrees about +z and length 3, about (2.12, 2.12,
    // 0).
    const glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return turn * a * glm::mix(fromLength, toLength, t);
}

glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    glm::vec3 delta = to - from;
    float length = glm::length(delta);
    if (length <= maxStep || length == 0.0f) return to;
    return from + delta / length * maxStep;
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    forward = glm::normalize(forward);
    // With the default up, looking straight up or down leaves no sideways axis, so +z stands in.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::normalize(glm::quatLookAtLH(forward, up));
}

}  // namespace hr
