// The physics world's structure: Bullet shapes, objects and bodies rebuilt from what changed, and poses
// carried between the scene and Bullet.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBullet.h"

namespace hr {

using namespace detail;

namespace {

// Weights for the centre of mass (cubic metres, at unit scale times the scale's volume).
float Volume(const ColliderShape& s, glm::vec3 scale) {
    // Negative sizes count by their magnitude here and in MakeShape, so a flipped sign cannot give
    // a negative weight.
    float r = std::abs(s.radius);
    float unit = 0.0f;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            unit = std::abs(s.size.x * s.size.y * s.size.z);
            break;
        case ColliderShape::Kind::Sphere:
            unit = 4.18879f * r * r * r;
            break;
        case ColliderShape::Kind::Capsule:
            // The height includes both round ends. Radius 0.5 and height 2 leave a cylinder of
            // length 1: 0.785 + 0.524 = 1.309.
            unit = 3.14159f * r * r * std::max(std::abs(s.height) - 2.0f * r, 0.0f) + 4.18879f * r * r * r;
            break;
    }
    return unit * scale.x * scale.y * scale.z;
}

// The Bullet primitive for a collider's settings at a scale (absolute values), centred on the origin.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, glm::vec3 scale, const Collider& owner) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half sizes. The lower bound keeps a box with a zero side from becoming
            // completely flat.
            glm::vec3 half = glm::max(glm::abs(s.size) * scale * 0.5f, glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(Bt(half));
        }
        case ColliderShape::Kind::Sphere: {
            // A Bullet sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            float r = std::max(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            int axis = s.direction;
            // Checked before the axis is used as an index into scale.
            if (axis < 0 || axis > 2) {
                Log::Errorf("{} on '{}': direction {} is not 0 (x), 1 (y) or 2 (z); using y",
                            owner.TypeName(), owner.GetGameObject().Path(), s.direction);
                axis = 1;
            }
            float along = scale[axis];
            // The remainders pick the two axes other than the capsule's own, and the larger one
            // scales the radius.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::max(std::abs(s.radius) * across, kMinExtent);
            // Bullet wants the length between the round ends. Height 2 and radius 0.5 along y at
            // scale (2, 3, 1) give r = 1 and 6 - 2 = 4. A height shorter than the two ends gives
            // 0, which is a sphere.
            float cylinder = std::max(std::abs(s.height) * along - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// The Rigidbody or CharacterController that moves a collider's object, if any.
std::uint64_t MoverOf(const ColliderEntry& e) {
    if (e.character) return e.collider->Serial();
    // Walks from the object up through its parents, so the nearest active mover wins; 0 means
    // nothing moves the collider.
    for (const GameObject* o = e.object; o; o = o->Parent())
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<const Rigidbody*>(c.get()) || dynamic_cast<const CharacterController*>(c.get()))
                return c->Serial();
        }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Structure: rebuilds what changed since the last call.

void PhysicsWorld::Settle() {
    // Settings are compared with the stored copies on each call, so a plain field write is picked
    // up without notification. Entries that differ are marked dirty and only those are rebuilt.
    bool any = structureDirty_;
    structureDirty_ = false;
    for (auto& e : colliders_) {
        const Collider& c = *e->collider;
        ColliderShape shape = c.Shape();
        glm::vec3 scale = glm::abs(c.GetTransform().LossyScale());
        // A character's collider is kept solid even if isTrigger is set.
        bool trigger = c.isTrigger && !e->character;
        if (shape != e->shape || scale != e->scale || trigger != e->trigger || !e->btShape ||
            e->object->Parent() != e->parent)
            e->dirty = true;
        if (e->dirty) {
            e->parent = e->object->Parent();
            e->shape = shape;
            e->scale = scale;
            e->trigger = trigger;
            any = true;
        }
    }
    for (auto& b : bodies_) {
        const Rigidbody& rb = *b->rb;
        // Mass is compared after the same clamp RebuildBody applies; otherwise a mass of 0 would
        // force a rebuild on every call.
        if (rb.isKinematic != b->kinematic || std::max(rb.mass, kMinMass) != b->mass ||
            rb.freezeRotation != b->freezeRotation || !b->body)
            b->dirty = true;
        any = any || b->dirty;
    }
    if (!any) return;

    // Colliders first: each goes into its object's body (solid ones) or stands alone.
    for (auto& e : colliders_) {
        if (!e->dirty) continue;
        e->dirty = false;
        if (e->body) {
            // The body's compound points at this collider's shape without owning it, so the body
            // must leave the world before the shape is replaced below. Marking it dirty gets it
            // rebuilt without the old child.
            DetachBody(*e->body);
            e->body->dirty = true;
            e->body = nullptr;
        }
        if (e->standalone) {
            // The world keeps a plain pointer, so removal has to come before the object is freed.
            bullet_->world->removeCollisionObject(e->standalone.get());
            e->standalone.reset();
        }
        glm::vec3 signedScale = e->collider->GetTransform().LossyScale();
        e->btShape = MakeShape(e->shape, e->scale, *e->collider);
        // The signed scale mirrors the centre along with the object: centre x 1 at scale -2 gives
        // -2, while the shape itself uses absolute scale.
        e->offset = e->shape.center * signedScale;
        e->volume = Volume(e->shape, e->scale);
        // Triggers and characters stand alone even when a Rigidbody is present; only other
        // colliders can join a body.
        BodyEntry* body = (!e->trigger && !e->character) ? BodyOn(*e->object) : nullptr;
        if (body) {
            e->body = body;
            body->dirty = true;
        } else {
            PlaceStandalone(*e);
        }
    }
    // Runs after all colliders have been assigned, so a body that gained or lost several is
    // rebuilt once with its final children.
    for (auto& b : bodies_)
        if (b->dirty) RebuildBody(*b);
}

// Creates the collider's own Bullet object. The shape must already exist, and the entry must keep
// its address, because Bullet holds pointers to its shape and proxy.
void PhysicsWorld::PlaceStandalone(ColliderEntry& e) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.btShape.get());
    std::uint64_t mover = MoverOf(e);
    e.proxy = Proxy{};
    e.proxy.collider = &e;
    e.proxy.object = e.object;
    e.proxy.objectSerial = e.object->Serial();
    e.proxy.moverSerial = mover;
    e.proxy.trigger = e.trigger;
    e.proxy.character = e.character;
    object->setUserPointer(&e.proxy);
    int flags = mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Triggers still produce manifolds for CollectEvents but push nothing.
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects never wake: their bounds change only when they are moved, here.
    object->forceActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.standalone = std::move(object);
    e.placed = false;
    glm::vec3 pos = e.collider->GetTransform().Position();
    glm::quat rot = e.collider->GetTransform().Rotation();
    // Characters stay upright: rotation moves the capsule's centre through the offset but does not
    // tilt the capsule.
    btTransform t(e.character ? btQuaternion::getIdentity() : Bt(rot), Bt(pos + rot * e.offset));
    e.standalone->setWorldTransform(t);
    e.standalone->setInterpolationWorldTransform(t);
    e.placed = true;
    e.placedPos = pos;
    e.placedRot = rot;
    // Added only once flags and pose are set, so the world computes its first bounds at the right
    // place.
    bullet_->world->addCollisionObject(e.standalone.get());
}

void PhysicsWorld::DetachBody(BodyEntry& b) {
    // The flag makes a second call harmless, as happens when Settle detaches a body and
    // RebuildBody then detaches it again.
    if (b.inWorld) bullet_->world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Builds a fresh Bullet body from the Rigidbody and the colliders assigned to it. Detaching comes
// first because the assignments below free the old compound and body.
void PhysicsWorld::RebuildBody(BodyEntry& b) {
    DetachBody(b);
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    b.children.clear();
    for (auto& e : colliders_)
        if (e->body == &b) b.children.push_back(e.get());
    // b.mass still holds the previous value here, so the warning is not repeated while the body
    // already runs at the minimum.
    if (rb.mass <= 0.0f && b.mass != kMinMass)
        Log::Warningf("Rigidbody on '{}': mass {} is not above zero; using {}", b.object->Path(), rb.mass,
                      kMinMass);
    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, kMinMass);
    b.freezeRotation = rb.freezeRotation;

    // Centre of mass: the volume-weighted centre of the solid colliders.
    float total = 0.0f;
    glm::vec3 sum(0.0f);
    for (ColliderEntry* c : b.children) {
        total += c->volume;
        sum += c->offset * c->volume;
    }
    // Volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3. If the volumes sum to
    // zero the first child's offset is used, which avoids dividing by zero.
    b.com = total > 0.0f ? sum / total : (b.children.empty() ? glm::vec3(0.0f) : b.children.front()->offset);

    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = b.compound.get();
    if (b.children.empty()) {
        // A body without colliders still needs a shape for its inertia. The sphere serves that
        // purpose, and the no-response flag set below keeps it from pushing anything.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        shape = b.placeholder.get();
        b.placeholder->calculateLocalInertia(b.mass, inertia);
    } else {
        // Bullet treats a body's origin as its centre of mass, so children are shifted by it. In
        // the example above they sit at -3 and +1.
        for (ColliderEntry* c : b.children)
            b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c->offset - b.com)),
                                      c->btShape.get());
        b.compound->calculateLocalInertia(b.mass, inertia);
    }
    // Zero mass and inertia tell Bullet that forces and contacts cannot move a kinematic body.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0.0f : b.mass, nullptr, shape,
                                                  b.kinematic ? btVector3(0, 0, 0) : inertia);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.object = b.object;
    b.proxy.objectSerial = b.object->Serial();
    b.proxy.moverSerial = rb.Serial();
    b.proxy.dynamic = !b.kinematic;
    b.proxy.empty = b.children.empty();
    body.setUserPointer(&b.proxy);
    int flags = body.getCollisionFlags();
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setDamping(0.0f, 0.0f);  // drag is applied by ApplyBodyInputs
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);

    Transform& tr = rb.GetTransform();
    glm::vec3 pos = tr.Position();
    glm::quat rot = tr.Rotation();
    btTransform t(Bt(rot), Bt(pos + rot * b.com));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.writtenPos = pos;
    b.writtenRot = rot;
    if (b.kinematic) {
        // Cleared so that an old speed does not return when the body becomes dynamic again.
        rb.velocity_ = glm::vec3(0.0f);
        rb.angularVelocity_ = glm::vec3(0.0f);
    } else {
        // A new Bullet body starts at rest, so the stored velocities carry the motion across a
        // rebuild.
        body.setLinearVelocity(Bt(rb.velocity_));
        body.setAngularVelocity(Bt(b.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
        if (!b.children.empty()) {
            // Fast bodies (a kicked ball) are swept so they do not pass through thin walls.
            btVector3 lo, hi;
            b.compound->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            float smallest = std::min({extent.x(), extent.y(), extent.z()});
            // For a smallest side of 0.2, sweeping starts once a step moves the body more than
            // 0.1, using a sphere of radius 0.08 that fits inside it.
            body.setCcdMotionThreshold(0.5f * smallest);
            body.setCcdSweptSphereRadius(0.4f * smallest);
        }
    }
    bullet_->world->addRigidBody(b.body.get());
    b.inWorld = true;
}

// ---------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::SyncPoses() {
    btDiscreteDynamicsWorld& world = *bullet_->world;
    for (auto& e : colliders_) {
        // Colliders that belong to a body have no object of their own; they move with it.
        if (!e->standalone) continue;
        const Transform& tr = e->collider->GetTransform();
        glm::vec3 pos = tr.Position();
        glm::quat rot = tr.Rotation();
        // The comparison is exact, so unmoved objects cost no bounds update.
        if (e->placed && pos == e->placedPos && rot == e->placedRot) continue;
        btTransform t(e->character ? btQuaternion::getIdentity() : Bt(rot), Bt(pos + rot * e->offset));
        e->standalone->setWorldTransform(t);
        e->standalone->setInterpolationWorldTransform(t);
        world.updateSingleAabb(e->standalone.get());
        e->placed = true;
        e->placedPos = pos;
        e->placedRot = rot;
    }
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        const Transform& tr = b->rb->GetTransform();
        glm::vec3 pos = tr.Position();
        glm::quat rot = tr.Rotation();
        // WriteBack stores what it wrote, so a difference here means something else moved the
        // transform. Only the pose is replaced; the velocity is kept.
        if (pos == b->writtenPos && rot == b->writtenRot) continue;
        // Kinematic bodies follow their transform; a dynamic one was moved by a script: it teleports.
        btTransform t(Bt(rot), Bt(pos + rot * b->com));
        b->body->setWorldTransform(t);
        b->body->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b->body.get());
        b->writtenPos = pos;
        b->writtenRot = rot;
    }
}

void PhysicsWorld::SyncTransforms() {
    // Settle must run first, since it refreshes the offsets and centres of mass that SyncPoses
    // uses.
    Settle();
    SyncPoses();
}

// Turns what was queued on each Rigidbody since the last step into Bullet velocities and forces.
// Must run just before the simulation, on bodies that are already settled.
void PhysicsWorld::ApplyBodyInputs(float dt) {
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rb;
        if (!b->inWorld || b->kinematic) {
            // Dropped rather than kept, so forces queued on a kinematic body do not all fire when
            // it turns dynamic.
            rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAccel_ = glm::vec3(0.0f);
            rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.spinChange_ = glm::vec3(0.0f);
            b->preVelocity = glm::vec3(0.0f);
            continue;
        }
        btRigidBody& body = *b->body;
        // This form stays between 0 and 1 for any drag, so it cannot reverse the motion. Drag 5 at
        // dt 0.02 gives 1 / 1.1, about 0.909.
        float linearDamping = 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
        float angularDamping = 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
        glm::vec3 v = rb.velocity_ * linearDamping;
        glm::vec3 w = rb.angularVelocity_ * angularDamping;
        // Only impulses depend on mass here: 6 on mass 2 adds 3, an acceleration of 10 over 0.02
        // adds 0.2, and a velocity change is added whole.
        v += rb.velocityChange_ + rb.acceleration_ * dt + rb.impulse_ / b->mass;
        if (rb.angularImpulse_ != glm::vec3(0.0f)) {
            // The world-space inertia depends on the rotation, which SyncPoses may have changed
            // without refreshing it.
            body.updateInertiaTensor();
            w += Glm(body.getInvInertiaTensorWorld() * Bt(rb.angularImpulse_));
        }
        w += rb.spinChange_ + rb.angularAccel_ * dt;
        if (b->freezeRotation) w = glm::vec3(0.0f);
        body.setLinearVelocity(Bt(v));
        body.setAngularVelocity(Bt(w));
        // Forces and torques are left for Bullet to integrate over the step, so they are not yet
        // part of v and w.
        if (rb.force_ != glm::vec3(0.0f)) body.applyCentralForce(Bt(rb.force_));
        if (rb.torque_ != glm::vec3(0.0f)) body.applyTorque(Bt(rb.torque_));
        // Set on every step, so toggling useGravity takes effect without a rebuild.
        body.setGravity(Bt(rb.useGravity ? gravity_ : glm::vec3(0.0f)));
        // Keeps the velocity from before the solver runs, as contacts will have altered the body's
        // own by the time events are collected.
        b->preVelocity = v;
        rb.force_ = rb.torque_ = rb.acceleration_ = rb.angularAccel_ = glm::vec3(0.0f);
        rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ = rb.spinChange_ = glm::vec3(0.0f);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        // Kinematic bodies are driven by their transform, so nothing flows back to them.
        if (!b->inWorld || b->kinematic) continue;
        Rigidbody& rb = *b->rb;
        const btTransform& t = b->body->getWorldTransform();
        glm::quat rot = Glm(t.getRotation());
        Transform& tr = rb.GetTransform();
        // Undoes the centre of mass shift. With a centre of (0, 1, 0), no rotation and a body
        // origin at y 5, the object goes to y 4.
        tr.SetPosition(Glm(t.getOrigin()) - rot * b->com);
        tr.SetRotation(rot);
        // Read back instead of reusing the computed values, since the transform may round them and
        // SyncPoses would then see a move.
        b->writtenPos = tr.Position();
        b->writtenRot = tr.Rotation();
        rb.velocity_ = Glm(b->body->getLinearVelocity());
        rb.angularVelocity_ = Glm(b->body->getAngularVelocity());
    }
}

}  // namespace hr
