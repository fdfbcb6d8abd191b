// Character movement: depenetrate, lift (for steps), slide sideways, come down, probe for ground.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBullet.h"

namespace hr {

using namespace detail;

// Returns the collision flags for the whole move. The order matters: settle the scene, push the
// capsule out of overlaps, lift, slide sideways, come back down, then probe for ground. p is the
// capsule centre throughout, and the transform is written once at the end. Without a standalone
// entry nothing moves.
int PhysicsWorld::MoveCharacter(CharacterController& cc, glm::vec3 motion) {
    SyncTransforms();
    ColliderEntry* e = cc.entry_;
    if (!e || !e->standalone) return kCollidedNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Errorf("CharacterController on '{}': Move with a motion that is not a number; ignored",
                    cc.GetGameObject().Path());
        return kCollidedNone;
    }
    btDiscreteDynamicsWorld& world = *bullet_->world;
    btCollisionObject& object = *e->standalone;
    const auto* shape = static_cast<const btConvexShape*>(e->btShape.get());
    Transform& tr = cc.GetTransform();
    glm::vec3 pivot = tr.Position();
    glm::vec3 offset = tr.Rotation() * e->offset;
    glm::vec3 p = pivot + offset;
    const float skin = std::max(cc.skinWidth, 0.001f);
    // A surface is walkable when its normal's y reaches this value. A 45 degree limit gives 0.7071
    // - 0.0001 = 0.7070, the margin keeping a slope exactly at the limit walkable despite
    // rounding.
    const float walkable = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f))) - 1e-4f;
    int flags = kCollidedNone;

    auto place = [&](glm::vec3 at) {
        btTransform t(btQuaternion::getIdentity(), Bt(at));
        object.setWorldTransform(t);
        object.setInterpolationWorldTransform(t);
    };
    struct Hit {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    auto sweep = [&](glm::vec3 from, glm::vec3 to) {
        Hit h;
        if (glm::length(to - from) < kMinMove) return h;
        btTransform a(btQuaternion::getIdentity(), Bt(from));
        btTransform b(btQuaternion::getIdentity(), Bt(to));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), e->proxy);
        world.convexSweepTest(shape, a, b, cb);
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.distance = cb.m_closestHitFraction * glm::length(to - from);
        h.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
        h.point = Glm(cb.m_hitPointWorld);
        // The normal has to oppose the motion, or slide would get a negative approach and add
        // motion where it means to remove it.
        if (glm::dot(h.normal, to - from) > 0.0f) h.normal = -h.normal;
        return h;
    };
    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    // Coming down on the edge of a step ahead counts as ground when the top beyond the edge is walkable,
    // so the capsule's round bottom can work its way up a step instead of sliding back off it.
    const auto* capsule = static_cast<const btCapsuleShape*>(e->btShape.get());
    // Measured from the starting position, so neither the lift nor the pushes out of overlaps
    // raise the limit. With centre 1.0, half height 0.5, radius 0.4, skin 0.05 and step 0.3 it is
    // 0.35.
    const float stepTop =
        p.y - capsule->getHalfHeight() - capsule->getRadius() - skin + std::max(cc.stepOffset, 0.0f);
    auto onStepEdge = [&](const Hit& h) {
        if (h.point.y > stepTop + 1e-3f) return false;  // higher than a step from where it stood
        glm::vec3 ahead(h.point.x - p.x, 0.0f, h.point.z - p.z);
        float len = glm::length(ahead);
        if (len < 1e-4f || glm::dot(ahead, horizontal) <= 0.0f) return false;
        // The ray starts 0.02 past the contact and 0.05 above it, and ends 0.05 below it. It
        // therefore hits the step's top face rather than the rounded contact on its edge.
        btVector3 from = Bt(h.point + ahead / len * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f));
        btVector3 to = from - btVector3(0.0f, 0.1f, 0.0f);
        struct Ray final : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const Proxy& me)
                : ClosestRayResultCallback(a, b), self(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return BlocksCharacter(ProxyOf(proxy), self);
            }
            const Proxy& self;
        } ray(from, to, e->proxy);
        world.rayTest(from, to, ray);
        return ray.hasHit() && glm::normalize(Glm(ray.m_hitNormalWorld)).y >= walkable;
    };

    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < 4; ++i) {
        // contactTest reads the pose stored in the object, so each pass must place it first.
        // Leaving one collider can push the capsule into another, hence several passes.
        place(p);
        PenetrationCallback cb(&object, e->proxy);
        world.contactTest(&object, cb);
        if (cb.deepest > -1e-4f) break;
        // deepest is negative when overlapping: -0.02 with a skin of 0.05 moves the capsule 0.07,
        // leaving a skin's gap.
        p += cb.push * (-cb.deepest + skin);
    }

    enum class Phase { Side, Down };
    bool landed = false;
    auto slide = [&](glm::vec3 delta, Phase phase) {
        glm::vec3 planes[3];
        int count = 0;
        for (int iter = 0; iter < 4; ++iter) {
            float len = glm::length(delta);
            if (len < kMinMove) return;
            glm::vec3 dir = delta / len;
            // Sweeping a skin's width further finds surfaces the capsule would end up too close
            // to, not just those it would reach.
            Hit h = sweep(p, p + dir * (len + skin));
            if (!h.hit) {
                p += delta;
                return;
            }
            float into = -glm::dot(dir, h.normal);
            // Dividing by the approach keeps the gap at skin along the normal. With distance 0.5,
            // skin 0.05 and an approach of 0.5 it stops after 0.4. The clamp rules out moving
            // backwards when already too close.
            float travel = std::clamp(h.distance - skin / std::max(into, 1e-3f), 0.0f, len);
            p += dir * travel;
            bool ground = h.normal.y >= walkable || (phase == Phase::Down && onStepEdge(h));
            if (ground)
                flags |= kCollidedBelow;
            else if (h.normal.y < -0.5f)
                flags |= kCollidedAbove;
            else
                flags |= kCollidedSides;
            // Landing ends the descent, so a character does not creep down a walkable slope.
            if (phase == Phase::Down && ground) {
                landed = true;
                return;
            }
            glm::vec3 n = h.normal;
            if (phase == Phase::Side && !ground) {
                // Too steep to walk: a wall, whatever its tilt.
                glm::vec3 flat(n.x, 0.0f, n.z);
                // Flattening the normal stops sideways motion from being turned into a climb up a
                // steep face.
                if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
            }
            delta -= dir * travel;
            // Removes just the part heading into the surface. A delta of (1, 0, 0) against (-0.6,
            // 0, 0.8) becomes (0.64, 0, 0.48).
            delta -= n * std::min(glm::dot(delta, n), 0.0f);
            for (int k = 0; k < count; ++k) {
                if (glm::dot(delta, planes[k]) >= -1e-6f) continue;
                // If the new direction runs into an earlier plane, only motion along the line
                // where both meet is left. Nearly parallel planes have no such line, so motion
                // stops.
                glm::vec3 crease = glm::cross(planes[k], n);
                float creaseLen = glm::length(crease);
                delta = creaseLen > 1e-4f ? crease / creaseLen * glm::dot(delta, crease / creaseLen)
                                          : glm::vec3(0.0f);
            }
            if (count < 3) planes[count++] = n;
            if (phase == Phase::Down) delta.y = std::min(delta.y, 0.0f);
        }
    };

    float up = std::max(motion.y, 0.0f);
    // Steps are climbed only from the ground and while moving sideways; in the air the offset
    // would act as an extra jump.
    float lift = (cc.grounded_ && glm::length(horizontal) > kMinMove) ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    float liftDone = 0.0f;
    if (up + lift > 0.0f) {
        Hit h = sweep(p, p + glm::vec3(0.0f, up + lift + skin, 0.0f));
        float rise = h.hit ? std::clamp(h.distance - skin, 0.0f, up + lift) : up + lift;
        if (h.hit && rise < up) flags |= kCollidedAbove;  // its own upward motion was cut short
        p.y += rise;
        // Only the step part of the rise is taken back on the way down. With up 0.1, lift 0.3 and
        // a rise of 0.25, that is 0.15.
        liftDone = std::max(rise - up, 0.0f);
    }
    slide(horizontal, Phase::Side);
    float down = liftDone + std::max(-motion.y, 0.0f);
    if (down > 0.0f) slide(glm::vec3(0.0f, -down, 0.0f), Phase::Down);

    bool grounded = false;
    if (motion.y <= 0.0f) {
        grounded = landed;
        if (!grounded) {
            // Covers moves with no descent, or one that ended just above the floor. An upward move
            // skips this and leaves the character ungrounded.
            Hit h = sweep(p, p - glm::vec3(0.0f, skin + kGroundProbe, 0.0f));
            grounded = h.hit && h.normal.y >= walkable;
        }
    }
    if (grounded) flags |= kCollidedBelow;

    tr.SetPosition(p - offset);
    place(p);
    world.updateSingleAabb(&object);
    // Recording the pose as read back keeps SyncPoses, which compares exactly, from treating this
    // move as an outside change.
    e->placedPos = tr.Position();
    e->placedRot = tr.Rotation();
    float dt = engine_.time.deltaTime;
    // Uses the distance really covered, so a character held by a wall reports no speed into it.
    cc.velocity_ = dt > 0.0f ? (e->placedPos - pivot) / dt : glm::vec3(0.0f);
    cc.grounded_ = grounded;
    cc.flags_ = flags;
    return flags;
}

}  // namespace hr
