// Game objects: a name, a tag, an active flag, a place in the hierarchy, a transform and components.
//
// Objects are owned by the engine; code refers to them through Ref<GameObject>. Active-in-hierarchy is
// the own flag of the object and of every parent. Children keep their order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

// Local position, rotation and scale relative to the parent; world values are derived on demand.
class Transform {
public:
    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    void SetLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);

    // Euler angles in degrees (pitch x, yaw y, roll z), applied in the order z, x, y.
    glm::vec3 EulerAngles() const;
    glm::vec3 LocalEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const;  // +z
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    void Translate(glm::vec3 delta, bool worldSpace = false);
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});
    // Orbits about the line through `point` along world `axis` by `degrees`: the position swings round
    // and the rotation turns with it.
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    GameObject& GetGameObject() const { return *owner_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

class GameObject final : public Identified {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs the lifecycle at once: Awake/OnEnable on activation, OnDisable (and routines stopped) on
    // deactivation, for this object and every descendant whose active-in-hierarchy changes.
    void SetActive(bool active);
    // Destroy was requested; the object lives on until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;  // null when out of range
    int SiblingIndex() const;
    // Re-parents; with worldPositionStays the world pose is kept. Null makes it a root of its scene.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by a path of names ("Panel/OkButton", "Item[2]"), inactive ones included.
    GameObject* Find(std::string_view path) const;
    std::string Path() const;  // names from the root, for messages

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HooksOf<T>(), nullptr);
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component, std::uint8_t hooks, const TypeInfo* type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByType(const TypeInfo& type) const;

    Engine& GetEngine() const { return *engine_; }
    // Whether its root survives scene switches.
    bool Persistent() const;

private:
    friend class Engine;
    friend class Component;  // refuses routines and delayed calls once its object's teardown began
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (GameObject* child : children_)
            child->CollectInChildren<T>(out, includeInactive);
    }

    Engine* engine_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the engine activates it
    bool destroyed_ = false;
    bool tornDown_ = false;         // its teardown began: inactive for good, hooks are running
    bool entered_ = false;          // part of the running lifecycle (not a dormant, half-built tree)
    bool persistent_ = false;       // only meaningful on roots
    GameObject* parent_ = nullptr;  // hierarchy links, maintained by the engine
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Activates (or deactivates) every listed object in list order; unset or destroyed entries are skipped.
void SetActiveAll(const std::vector<Ref<GameObject>>& objects, bool active);

inline Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
inline Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace hr
