// Stepping the physics world and delivering trigger and collision events from what Bullet found.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBullet.h"

namespace hr {

using namespace detail;

void PhysicsWorld::FixedStep(Engine&, float dt) {
    Step(dt);
}

// Runs one step: scene changes go into Bullet, queued inputs are applied, Bullet simulates, poses
// come back, and only then do callbacks run, so they see the finished step. The negated test also
// turns away a dt that is not a number.
void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // A nested step would clear and refill events_ while the loop below is still walking it.
    if (stepping_) {
        Log::Error("PhysicsWorld::Step was called from inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    SyncTransforms();
    ApplyBodyInputs(dt);
    // Zero substeps makes Bullet advance by exactly dt, with no time carried over or interpolated.
    bullet_->world->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectEvents();
    for (std::size_t i = 0; i < events_.size(); ++i)
        Deliver(events_[i]);
    events_.clear();
    stepping_ = false;
}

// Turns Bullet's contact manifolds into sorted pair lists and compares them with the previous
// step's. Events are queued as owed exits, new exits, enters, stays, then new collisions.
void PhysicsWorld::CollectEvents() {
    current_.clear();
    touching_.clear();
    btDispatcher& dispatcher = *bullet_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const Proxy* p0 = ProxyOf(m->getBody0());
        const Proxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        int deepest = 0;
        // Distance is negative when penetrating, so the smallest value is the deepest point; it
        // alone stands for the manifold.
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        bool trigger = p0->trigger || p1->trigger;
        // Triggers need real contact, while solid pairs are accepted up to kContactSlop.
        if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
        Collider* c0 = ColliderOf(*p0, pt.m_index0);
        Collider* c1 = ColliderOf(*p1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // Ordering by serial gives a pair one identity whichever body Bullet lists first: serials
        // 9 and 4 always become 4 and 9.
        bool swap = c1->Serial() < c0->Serial();
        Pair pair;
        pair.keyA = swap ? c1->Serial() : c0->Serial();
        pair.keyB = swap ? c0->Serial() : c1->Serial();
        pair.a = swap ? c1 : c0;
        pair.b = swap ? c0 : c1;
        if (trigger) {
            current_.push_back(pair);
            continue;
        }
        Event contact{EventKind::Collide, pair};
        contact.point = Glm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        glm::vec3 normal = Glm(pt.m_normalWorldOnB);  // from body 1 towards body 0
        glm::vec3 relative = VelocityOf(*p0) - VelocityOf(*p1);
        // After the swap the normal points from pair.b towards pair.a, and the velocity is that of
        // a relative to b. Send relies on both.
        contact.normal = swap ? -normal : normal;
        contact.relativeVelocity = swap ? -relative : relative;
        touching_.push_back(contact);
    }
    // Several manifolds can yield the same pair, and the merges below as well as IsOverlapping
    // need sorted lists without duplicates.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    auto byPair = [](const Event& x, const Event& y) { return x.pair < y.pair; };
    // A stable sort keeps manifold order among equal pairs, so the contact found first is the one
    // that survives.
    std::stable_sort(touching_.begin(), touching_.end(), byPair);
    touching_.erase(std::unique(touching_.begin(), touching_.end(),
                                [](const Event& x, const Event& y) { return x.pair == y.pair; }),
                    touching_.end());

    // Exits owed by colliders that left, then the differences against the last step.
    events_.clear();
    for (const Pair& p : pendingExits_)
        events_.push_back(Event{EventKind::Exit, p});
    pendingExits_.clear();
    std::size_t i = 0, j = 0;
    // With old pairs 1, 2, 4 and current pairs 2, 3, this pass queues exits for 1 and 4. The next
    // passes queue an enter for 3 and a stay for 2. Separate passes keep the kinds in order.
    while (i < overlaps_.size() || j < current_.size()) {
        if (j == current_.size() || (i < overlaps_.size() && overlaps_[i] < current_[j]))
            events_.push_back(Event{EventKind::Exit, overlaps_[i++]});
        else if (i == overlaps_.size() || current_[j] < overlaps_[i])
            ++j;
        else
            ++i, ++j;
    }
    for (i = 0, j = 0; j < current_.size(); ++j) {
        while (i < overlaps_.size() && overlaps_[i] < current_[j])
            ++i;
        if (i == overlaps_.size() || !(overlaps_[i] == current_[j]))
            events_.push_back(Event{EventKind::Enter, current_[j]});
    }
    for (i = 0, j = 0; j < current_.size(); ++j) {
        while (i < overlaps_.size() && overlaps_[i] < current_[j])
            ++i;
        if (i < overlaps_.size() && overlaps_[i] == current_[j])
            events_.push_back(Event{EventKind::Stay, current_[j]});
    }
    // Swapped before delivery, so IsOverlapping already answers for this step inside callbacks.
    overlaps_.swap(current_);
    for (const Event& c : touching_) {
        // A pair still touching since the last step is not reported again; only a new contact
        // becomes an event.
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c, byPair);
        if (it == contacts_.end() || !(it->pair == c.pair)) events_.push_back(c);
    }
    contacts_.swap(touching_);
}

void PhysicsWorld::Deliver(const Event& event) {
    Collider* a = event.pair.a.Get();
    Collider* b = event.pair.b.Get();
    if (!a || !b) return;
    // Exits still go through for a collider without an entry, since leaving the world is itself a
    // cause of exits.
    if (event.kind != EventKind::Exit && (!a->entry_ || !b->entry_)) {
        // One side left the world during an earlier callback: its overlap ends quietly if it never began.
        if (event.kind == EventKind::Enter) std::erase(pendingExits_, event.pair);
        return;
    }
    Send(*a, *b, event, true);
    // The first side's callbacks may have destroyed either collider, so both handles are resolved
    // again.
    a = event.pair.a.Get();
    b = event.pair.b.Get();
    if (a && b) Send(*b, *a, event, false);
}

void PhysicsWorld::Send(Collider& receiver, Collider& other, const Event& event, bool receiverIsA) {
    GameObject& object = receiver.GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // The buffer is shared between calls and refilled here, which relies on Send not being nested.
    // Copying handles lets callbacks add or remove components during the loop.
    receivers_.clear();
    for (const auto& c : object.Components())
        receivers_.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    Ref<GameObject> objectRef(&object);
    Collision collision;
    if (event.kind == EventKind::Collide) {
        collision.collider = otherRef;
        collision.gameObject = Ref<GameObject>(&other.GetGameObject());
        collision.rigidbody = Ref<Rigidbody>(other.AttachedRigidbody());
        collision.point = event.point;
        // Each receiver gets the normal pointing towards itself, and its own velocity relative to
        // the other, so the second side sees both negated.
        collision.normal = receiverIsA ? event.normal : -event.normal;
        collision.relativeVelocity = receiverIsA ? event.relativeVelocity : -event.relativeVelocity;
    }
    // Walk a copy of the component list by handle, re-checking both sides before each call.
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        Collider* o = otherRef.Get();
        GameObject* self = objectRef.Get();
        // A lost collider or an inactive object ends delivery for the remaining components too,
        // whereas a destroyed component is merely skipped.
        if (!o || !self || !self->ActiveInHierarchy() || self->IsDestroyed()) return;
        if (!c || c->IsDestroyed()) continue;
        switch (event.kind) {
            case EventKind::Enter:
                engine_.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
                break;
            case EventKind::Stay:
                engine_.Guard(c, "OnTriggerStay", [&] { c->OnTriggerStay(*o); });
                break;
            case EventKind::Exit:
                engine_.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(*o); });
                break;
            case EventKind::Collide:
                engine_.Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                break;
        }
    }
}

bool PhysicsWorld::IsOverlapping(const Collider& a, const Collider& b) const {
    // Only the serials are filled in, smaller first as in CollectEvents, so the argument order
    // does not matter.
    Pair key;
    key.keyA = std::min(a.Serial(), b.Serial());
    key.keyB = std::max(a.Serial(), b.Serial());
    return std::binary_search(overlaps_.begin(), overlaps_.end(), key);
}

}  // namespace hr
