/*
 * Fires rays and line segments at two thin walls standing one behind the other on the x axis and
 * checks which collider is reported, where, and with what normal. The casts share one RaycastHit,
 * which a hit fills and a miss clears. No test runs an engine step, so queries have to see the
 * colliders as they stand at the time of the call, including ones just created, moved, disabled or
 * put on another layer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using hrtest::MakeBox;

namespace {

class PhysicsCasts : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        near = MakeBox(engine, "Near", {3, 0, 0}, {0.5f, 4, 4});  // faces at x = 2.75 and 3.25
        far = MakeBox(engine, "Far", {6, 0, 0}, {0.5f, 4, 4});
    }
    hr::PhysicsWorld& World() { return hr::PhysicsWorld::Of(engine); }
    hr::Engine engine;
    hr::GameObject* near = nullptr;
    hr::GameObject* far = nullptr;
    hr::RaycastHit hit;
};

TEST_F(PhysicsCasts, ALinecastHitsTheNearerOfTwoWalls) {
    ASSERT_TRUE(World().Linecast({0, 0, 0}, {10, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), near->GetComponent<hr::Collider>());
    EXPECT_NEAR(hit.point.x, 2.75f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-4f);
    // The normal points back toward where the segment began, so it changes sign when the cast runs
    // the other way.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    ASSERT_TRUE(World().Linecast({10, 0, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), far->GetComponent<hr::Collider>())
        << "from the other side the far wall is nearer";
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);

    EXPECT_FALSE(World().Linecast({0, 0, 0}, {2.5f, 0, 0}, hit)) << "a segment that stops short hits nothing";
    // The previous cast left Far in the shared hit; a miss has to clear it so that no old result
    // is taken for a new one.
    EXPECT_FALSE(hit.collider.IsSet());
}

TEST_F(PhysicsCasts, RaycastsSeeCollidersWhereTheyAreNowAndSkipWhatIsOff) {
    near->GetTransform().SetPosition({1, 0, 0});  // moved by a script, no step since
    // The direction has length 2 on purpose. The distance must still be 0.75 in world units, the
    // wall's centre at 1 less half its thickness, and not half of that.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {2, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);

    near->GetComponent<hr::BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");

    // The whole object is switched off here, where Near above lost only its collider; both must
    // drop out of casts.
    far->SetActive(false);
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
}

TEST_F(PhysicsCasts, TriggersAreSkippedUnlessAskedForAndLayersCanBeMaskedOut) {
    // The zone's front face at x = 0.75 is nearer than either wall, so it is the first hit as soon
    // as triggers count.
    hr::GameObject* zone = MakeBox(engine, "Zone", {1, 0, 0}, {0.5f, 4, 4}, /*trigger=*/true);
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, hr::kAllLayers, /*hitTriggers=*/true));
    EXPECT_EQ(hit.collider.Get(), zone->GetComponent<hr::Collider>());

    near->SetLayer(3);
    // Every bit but the third layer's is set, so only Near is left out and the ray goes on to Far.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, ~(1 << 3)));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");
}

TEST_F(PhysicsCasts, DegenerateRaysHitNothing) {
    // A zero direction cannot be normalised, so it has to be caught before any division by its
    // length.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, 0.0f, hit));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, -5.0f, hit));
    EXPECT_FALSE(World().Linecast({1, 1, 1}, {1, 1, 1}, hit));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 1, 0}, 100.0f, hit)) << "nothing above";
}

TEST_F(PhysicsCasts, AHitOnABodyNamesTheColliderItMet) {
    hr::GameObject* cart = engine.CreateObject("Cart");
    cart->GetTransform().SetPosition({0, 5, 0});
    auto* low = cart->AddComponent<hr::BoxCollider>();
    low->center = {0, -1, 0};
    auto* high = cart->AddComponent<hr::SphereCollider>();
    high->center = {0, 1, 0};
    // The body joins both colliders, yet the hit must name the single shape that was met.
    cart->AddComponent<hr::Rigidbody>()->isKinematic = true;
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider.Get(), high);
    // The sphere's centre is at 5 + 1 = 6 and its radius is 0.5, which puts its top at 6.5.
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    // An offset of 0.4 on both axes is about 0.57 from the middle: outside the round sphere, but
    // still over the square box.
    ASSERT_TRUE(World().Raycast({0.4f, 10, 0.4f}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider.Get(), low) << "past the sphere's edge, the box below";
}

}  // namespace
