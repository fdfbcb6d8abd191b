/*
 * Checks the engine's rotation and vector helpers against hand-worked values. Euler triples are in
 * degrees, and results are compared with small tolerances where floating-point rounding enters.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

TEST(MathTest, EulerAnglesRoundTripInTheEngineConvention) {
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 270, 5}, {10, 180, 0}};
    for (glm::vec3 degrees : cases) {
        // Angles are not compared directly, since 350 and -10 degrees name one rotation. Both
        // triples become quaternions instead, and the absolute dot is taken because q and -q also
        // rotate alike.
        glm::vec3 back = hr::EulerFromQuat(hr::QuatFromEuler(degrees));
        glm::quat a = hr::QuatFromEuler(degrees), b = hr::QuatFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    glm::vec3 forward = hr::QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "a positive yaw turns forward toward +x";
    glm::vec3 down = hr::QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(down.y, -1.0f, 1e-5f) << "a positive pitch looks down";
}

TEST(MathTest, LookRotationAndInterpolation) {
    glm::quat look = hr::LookRotation({1, 0, 0});
    EXPECT_NEAR(hr::EulerFromQuat(look).y, 90.0f, 1e-3f);
    // A zero vector has no direction to face, so the identity comes back; glm's constructor takes
    // w first.
    EXPECT_EQ(hr::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    glm::quat half = hr::LerpRotation(glm::quat(1, 0, 0, 0), look, 0.5f);
    EXPECT_NEAR(hr::EulerFromQuat(half).y, 45.0f, 1e-3f);
    glm::quat flipped = -look;  // the same rotation: the shorter way round gives the same result
    EXPECT_NEAR(std::abs(glm::dot(hr::LerpRotation(glm::quat(1, 0, 0, 0), flipped, 0.5f), half)), 1.0f,
                1e-5f);
    // Vectors slerp as points about the origin: a quarter turn halfway gives 45 degrees, the length
    // going linearly from 2 to 4.
    glm::vec3 mid = hr::SlerpVector({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-5f);
    EXPECT_NEAR(mid.x, mid.z, 1e-5f);
    EXPECT_EQ(hr::SlerpVector({1, 0, 0}, {0, 0, 0}, 0.25f), glm::vec3(0.75f, 0, 0))
        << "zero: a straight line";
    // Opposite vectors fix no single plane to turn in, so just the length is checked.
    EXPECT_NEAR(glm::length(hr::SlerpVector({1, 0, 0}, {-1, 0, 0}, 0.5f)), 1.0f, 1e-5f) << "opposite";
    EXPECT_NEAR(hr::SlerpVector({1, 0, 0}, {0, 1, 0}, 2.0f).y, 1.0f, 1e-5f) << "t is clamped";
    EXPECT_EQ(hr::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), glm::vec3(3, 0, 0));
    // The target is 1 away and the step is 3, so the move ends on the target instead of
    // overshooting.
    EXPECT_EQ(hr::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), glm::vec3(1, 0, 0));
}

}  // namespace
