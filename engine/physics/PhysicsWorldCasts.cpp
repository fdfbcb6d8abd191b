// Casts against the physics world: rays and line casts, triggers optional, filtered by layer.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsBullet.h"

namespace hr {

using namespace detail;

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool hitTriggers) {
    // Cleared first, so a miss never leaves an earlier result behind.
    hit = RaycastHit{};
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    SyncTransforms();
    btVector3 from = Bt(origin);
    // Dividing by the length makes the reach independent of it: direction (0, 0, 2) with
    // maxDistance 10 ends 10 metres out.
    btVector3 to = Bt(origin + direction / length * maxDistance);
    RayCallback cb(from, to, layerMask, hitTriggers);
    bullet_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    const Proxy* p = ProxyOf(cb.m_collisionObject);
    Collider* collider = p ? ColliderOf(*p, cb.child) : nullptr;
    if (!collider) return false;
    hit.point = Glm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    // The fraction is of the clamped segment: 0.25 of 10 metres gives 2.5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = collider;
    return true;
}

bool PhysicsWorld::Linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, int layerMask, bool hitTriggers) {
    // Coinciding end points give length zero, which Raycast reports as no hit.
    return Raycast(from, to - from, glm::length(to - from), hit, layerMask, hitTriggers);
}

}  // namespace hr
