// Rotation conventions of the engine, on glm: Euler angles in degrees (x pitch, y yaw, z roll) applied
// in the order z, x, y; +z is forward, +x right, +y up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hr {

glm::quat QuatFromEuler(glm::vec3 degrees);
// Each angle in [0, 360).
glm::vec3 EulerFromQuat(glm::quat rotation);
// The rotation whose forward axis points along `forward` (identity for a zero vector).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
// Angle in [0, 360) normalised from any number of degrees.
float NormalizeDegrees(float degrees);
// Linear interpolation of rotations along the shorter way round, normalised; t is not clamped.
glm::quat LerpRotation(glm::quat from, glm::quat to, float t);
// Spherical interpolation of rotations; t is not clamped.
glm::quat SlerpRotation(glm::quat from, glm::quat to, float t);
// Spherical interpolation of two vectors as points about the origin: the direction turns along the
// great circle and the length changes linearly; t is clamped to 0..1.
glm::vec3 SlerpVector(glm::vec3 from, glm::vec3 to, float t);
// `from` moved at most `maxStep` toward `to` (reaching it exactly when closer).
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep);

}  // namespace hr
