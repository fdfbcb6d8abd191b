/*
 * Computes world poses from local ones and edits the hierarchy of game objects. A transform stores
 * only local values, so world reads recurse through the owner's parents on each call and a moved
 * parent carries its descendants without any update step. World setters run that chain backwards
 * to find the local value to store. Changes to the active flag or the parent are recorded first
 * and then handed to the engine's Propagate, but only for objects that have entered the running
 * lifecycle.
 */
#include "engine/core/GameObject.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace hr {

// ---------------------------------------------------------------------------------------------
// Transform

namespace {
glm::quat FromEuler(glm::vec3 degrees) {
    return QuatFromEuler(degrees);
}
glm::vec3 ToEuler(glm::quat q) {
    return EulerFromQuat(q);
}

// Null for a root, which ends every recursion below: a root's local values are its world values.
const Transform* ParentTransform(const GameObject& o) {
    return o.Parent() ? &o.Parent()->GetTransform() : nullptr;
}

// Each axis kept away from zero with its sign, so a mirroring (negative) scale divides as itself.
glm::vec3 SafeDivisor(glm::vec3 v) {
    constexpr float kTiny = 1e-6f;
    // signbit also tells -0 from 0, so (0, -0, -2) becomes (1e-6, -1e-6, -2).
    for (int i = 0; i < 3; ++i)
        if (std::abs(v[i]) < kTiny) v[i] = std::signbit(v[i]) ? -kTiny : kTiny;
    return v;
}
}  // namespace

// Points are scaled first, then rotated, then moved, and the parent's matrix goes on the left so
// it applies last.
glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = ParentTransform(*owner_);
    return parent ? parent->LocalToWorld() * local : local;
}

// The local position is a point in the parent's space, so the object's own rotation and scale play
// no part.
glm::vec3 Transform::Position() const {
    const Transform* parent = ParentTransform(*owner_);
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
    const Transform* parent = ParentTransform(*owner_);
    // Normalized at each level so rounding does not build up along a deep chain.
    return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

// A per-axis product that ignores rotations in between. Under a parent scaled (2, 1, 1), a
// unit-scale child turned 90 degrees about z still reports (2, 1, 1), although the stretch runs
// along its own y.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform(*owner_);
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
    const Transform* parent = ParentTransform(*owner_);
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* parent = ParentTransform(*owner_);
    // World is parent * local, so the parent's inverse has to multiply from the left.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEuler(degrees));
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = FromEuler(degrees);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

// Composed through the parent chain rather than with 4x4 matrices: physics syncs every collider's
// pose each step, so this is on the hot path.
glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    // Same order as LocalToWorld: with scale 2, no rotation and position (5, 0, 0), local (1, 0,
    // 0) gives (7, 0, 0).
    glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* parent = ParentTransform(*owner_);
    return parent ? parent->TransformPoint(inParent) : inParent;
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const Transform* parent = ParentTransform(*owner_);
    // The outermost parent is undone first, then this level in reverse order: move, rotation,
    // scale.
    glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}
// Only rotation applies, so the vector keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    // A local delta is turned but not scaled: 2 along z moves the object 2 world units along its
    // Forward.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat r = FromEuler(eulerDegrees);
    // A world turn multiplies from the left; a local one from the right, which needs no parent and
    // so skips SetRotation.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * r);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    glm::vec3 dir = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned and added back: 90 degrees about +y through the origin
    // takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A dormant tree only records the flag.
    if (entered_) engine_->Propagate(*this);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->sceneRoots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    // Also the answer when the object is not in the list searched.
    return 0;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (tornDown_ || (parent && parent->tornDown_)) {
        // Moving into or out of a subtree being torn down would leave it half freed.
        Log::Errorf("'{}' cannot move under '{}': one of them is being destroyed", Path(),
                    parent ? parent->Path() : std::string("the scene's roots"));
        return;
    }
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would keep Path, Persistent and the transform recursion from ending.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Errorf("'{}' cannot become a child of its own descendant '{}'", Path(), parent->Path());
            return;
        }
    // World values and persistence depend on the old parent chain, so they are read before
    // detaching.
    glm::vec3 position = transform_.Position();
    glm::quat rotation = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();
    bool wasPersistent = Persistent();
    engine_->DetachFromParent(*this);
    // Only a root's flag counts; under a parent, persistence comes from that tree's root.
    persistent_ = false;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else if (wasPersistent) {
        // Leaving a persistent tree for the top level makes the object a persistent root of its
        // own.
        persistent_ = true;
        engine_->persistentRoots_.push_back(this);
    } else {
        engine_->sceneRoots_.push_back(this);
    }
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 stores 0.5, and LossyScale multiplies back to 2.
        transform_.localScale_ = scale / SafeDivisor(parentScale);
    }
    // Runs once the links and pose are final, since the new parent can change active-in-hierarchy.
    if (entered_) engine_->Propagate(*this);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

bool GameObject::Persistent() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->persistent_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks,
                              const TypeInfo* type) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->hooks_ = hooks;
    raw->type_ = type;
    engine_->Register(*raw);
    components_.push_back(std::move(component));
    // By now the component has its owner and is in the list, so GetComponent already finds it.
    if (entered_) engine_->RefreshComponent(*raw);
    return raw;
}

Component* GameObject::GetComponentByType(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->Type() == &type) return c.get();
    return nullptr;
}

void SetActiveAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& ref : objects)
        if (GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace hr
