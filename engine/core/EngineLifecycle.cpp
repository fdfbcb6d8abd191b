// Objects and components through their lifecycle: creation, activation, per-frame hook lists, deferred
// destruction and lookups.
#include "engine/core/Engine.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

namespace hr {

namespace {
// Whether a destroy was requested for the component, its object or any parent of it.
bool DestroyRequested(const Component& c) {
    if (c.IsDestroyed()) return true;
    // Destroy marks just the object it is given, and its children are marked only once teardown
    // starts, so the parents have to be asked too.
    for (const GameObject* o = &c.GetGameObject(); o; o = o->Parent())
        if (o->IsDestroyed()) return true;
    return false;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool dormant) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = object.release();  // owned through the hierarchy; freed in Teardown
    raw->engine_ = this;
    raw->name_ = std::move(name);
    raw->transform_.owner_ = raw;
    Register(*raw);
    ++objectCount_;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        sceneRoots_.push_back(raw);
    }
    // Under a parent that has not entered, the object stays out of play until Enter on an ancestor
    // reaches it; a dormant one waits for a later Enter as well.
    if (!dormant && (!parent || parent->entered_)) Enter(*raw);
    return raw;
}

// Marks the whole subtree as entered before Propagate runs, since both the active flag and
// RefreshComponent require entered_, and the first Awake may already look at objects further down.
void Engine::Enter(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->entered_ = true;
        for (GameObject* c : o->children_)
            stack.push_back(c);
    }
    Propagate(root);
}

// Works in two passes: flags are computed parent before child, then routines are stopped and
// components refreshed for the objects recorded. Hooks run only in the second pass, so objects are
// kept as weak references and one freed by an earlier hook is skipped.
void Engine::Propagate(GameObject& top) {
    // Settle every flag of the subtree first, so hooks see a consistent hierarchy. A subtree being torn
    // down keeps the inactive state its teardown gave it.
    std::vector<Ref<GameObject>> order;
    std::vector<bool> wasActive;
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->tornDown_) continue;
        // Below top the parent was popped earlier, so its flag is already the new one: under an
        // inactive parent, a child with activeSelf_ true still comes out inactive.
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        bool now = o->entered_ && o->activeSelf_ && parentActive;
        if (now != o->activeInHierarchy_ || o == &top) {
            order.emplace_back(o);
            wasActive.push_back(o->activeInHierarchy_);
        }
        o->activeInHierarchy_ = now;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* o = order[i].Get();
        if (!o) continue;
        if (wasActive[i] && !o->activeInHierarchy_) StopRoutinesOfObject(*o);
        // A copy, because a hook run by RefreshComponent may change components_ while this loop is
        // going.
        std::vector<Ref<Component>> components;
        for (auto& c : o->components_)
            components.emplace_back(c.get());
        for (auto& ref : components)
            if (Component* c = ref.Get()) RefreshComponent(*c);
    }
}

// Brings a component in line with its enabled flag and its object's active flag. Awake runs once,
// at the first activation, even for a disabled component; after that OnEnable or OnDisable runs
// only when the wanted state differs from live_. Each flag is set before its hook, so a hook that
// calls back in here does not repeat the change.
void Engine::RefreshComponent(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.entered_ || c.tornDown_ || o.tornDown_) return;
    if (o.activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        Ref<Component> self(&c);
        Guard(&c, "Awake", [&] { c.Awake(); });
        if (!self) return;
    }
    // Read after Awake, which may have disabled the component or deactivated its object.
    bool desired = c.enabled_ && o.activeInHierarchy_;
    if (desired && !c.live_) {
        c.live_ = true;
        // A component that has started goes straight back to its hook lists. One that has not is
        // queued for RunStarts, and startPending_ keeps it from being queued twice when it is
        // switched off and on before then.
        if (c.started_) {
            for (int slot = 0; slot < 3; ++slot)
                if (c.hooks_ & (1 << slot)) hooks_[slot].Add(&c, slot);
        } else if (!c.startPending_) {
            c.startPending_ = true;
            pendingStarts_.emplace_back(&c);
        }
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!desired && c.live_) {
        c.live_ = false;
        for (int slot = 0; slot < 3; ++slot)
            if (c.hookIndex_[slot] != -1) hooks_[slot].Remove(&c, slot);  // listed, or queued (-2)
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Only marks and queues; FlushDestroys does the teardown. The queue holds slot and serial rather
// than a pointer, so an entry whose object has been freed meanwhile resolves to null.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    object->destroyed_ = true;
    destroyQueue_.emplace_back(object->Slot(), object->Serial());
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    destroyQueue_.emplace_back(component->Slot(), component->Serial());
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) Teardown(*object);
}

// LoadSceneNow tears down the roots in sceneRoots_, so a root moved to persistentRoots_ outlives
// the switch. These lists hold whole roots, which is why a child takes its root along.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_)
        root = root->parent_;
    if (root != object)
        Log::Warningf(
            "DontDestroyOnLoad on '{}', which is not a root: its whole root '{}' is kept across "
            "scene switches",
            object->Path(), root->Path());
    if (root->persistent_) return;
    root->persistent_ = true;
    auto it = std::find(sceneRoots_.begin(), sceneRoots_.end(), root);
    if (it != sceneRoots_.end()) sceneRoots_.erase(it);
    persistentRoots_.push_back(root);
}

void Engine::DetachFromParent(GameObject& object) {
    auto drop = [&](std::vector<GameObject*>& list) {
        // Erasing in place keeps the order of the remaining siblings, which the index in paths
        // such as Name[2] counts by.
        auto it = std::find(list.begin(), list.end(), &object);
        if (it != list.end()) list.erase(it);
    };
    if (object.parent_) {
        drop(object.parent_->children_);
        object.parent_ = nullptr;
    } else {
        drop(sceneRoots_);
        drop(persistentRoots_);
    }
}

// Runs the closing hooks but does not free the component; the caller unregisters and deletes it.
// Setting tornDown_ first makes RefreshComponent, StartCoroutine and Invoke turn down requests
// from those hooks.
void Engine::TeardownComponent(Component& c) {
    if (c.tornDown_) return;  // a hook of its own teardown asked again
    c.destroyed_ = c.tornDown_ = true;
    if (c.live_) {
        c.live_ = false;
        for (int slot = 0; slot < 3; ++slot)
            if (c.hookIndex_[slot] != -1) hooks_[slot].Remove(&c, slot);  // listed, or queued (-2)
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    // Both cleanups compare the owner through its weak reference, so they have to come before
    // Unregister, after which it would resolve to null.
    StopRoutinesOf(c);
    std::erase_if(delayed_, [&](const Delayed& d) { return d.owner.Get() == &c; });
}

void Engine::Teardown(GameObject& top) {
    if (top.tornDown_) return;  // already going: the teardown under way frees it
    // Mark the whole subtree first: from here on it reads as inactive and destroyed, and refuses new
    // routines, delayed calls and enabling, so the hooks running now cannot hand it work.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = o->tornDown_ = true;
        o->activeInHierarchy_ = false;
        all.push_back(o);
        for (GameObject* c : o->children_)
            stack.push_back(c);
    }
    for (GameObject* o : all) {
        StopRoutinesOfObject(*o);
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            TeardownComponent(*o->components_[i]);
    }
    // Waits for the hooks, which can still see the parent, and precedes the deletes, so that the
    // parent's list keeps no pointer to a freed object.
    DetachFromParent(top);
    // Free bottom-up the subtree as it stands now: objects its hooks created under it go with it.
    all.assign(1, &top);
    // The list grows while it is walked and puts parents before children: A with children B and C,
    // and D under B, gives A B C D, freed as D C B A.
    for (std::size_t i = 0; i < all.size(); ++i)
        all.insert(all.end(), all[i]->children_.begin(), all[i]->children_.end());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_)
            Unregister(*c);
        Unregister(*o);
        o->children_.clear();
        o->parent_ = nullptr;
        --objectCount_;
        delete o;
    }
}

void Engine::TeardownAll(const std::vector<GameObject*>& roots) {
    // By reference: a hook of one root's teardown may free another.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (const Ref<GameObject>& ref : refs)
        if (GameObject* o = ref.Get()) Teardown(*o);
}

void Engine::FlushDestroys() {
    // Destroys requested by OnDestroy hooks are handled in the same flush.
    while (!destroyQueue_.empty()) {
        // Taken out whole, so a hook that calls Destroy adds to a fresh queue and not to the one
        // being walked.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto [slot, serial] : queue) {
            // With a parent queued before its child, the parent's teardown frees the child, and
            // the child's own entry then resolves to null here.
            Identified* thing = detail::Resolve(slot, serial);
            if (!thing) continue;
            if (auto* o = dynamic_cast<GameObject*>(thing)) {
                Teardown(*o);
            } else if (auto* c = dynamic_cast<Component*>(thing)) {
                Ref<Component> ref(c);
                TeardownComponent(*c);
                if (!ref || c->owner_->tornDown_) continue;  // its object's teardown frees it
                GameObject& owner = *c->owner_;
                Unregister(*c);
                std::erase_if(owner.components_, [&](const auto& p) { return p.get() == c; });
            }
        }
    }
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out = sceneRoots_;
    out.insert(out.end(), persistentRoots_.begin(), persistentRoots_.end());
    return out;
}

namespace {
// Splits "Name[2]" into its name and index (0 when there is none). An index too large for any list
// (Name[18446744073709551616]) names nothing: it is kept as nullopt rather than wrapped to a small one.
std::pair<std::string_view, std::optional<std::size_t>> SplitIndex(std::string_view part) {
    // For "Crate[12]" the size is 9 and open is 5, so digits starts at 6 and is 9 - 5 - 2 = 2
    // long: "12". With nothing between the brackets, as in "Crate[]", or with anything but digits
    // there, the whole text is taken as the name.
    if (part.size() >= 3 && part.back() == ']') {
        auto open = part.rfind('[');
        if (open != std::string_view::npos && open + 2 < part.size()) {
            std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                std::size_t index = 0;
                bool fits =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index).ec == std::errc();
                return {part.substr(0, open), fits ? std::optional<std::size_t>(index) : std::nullopt};
            }
        }
    }
    return {part, std::size_t{0}};
}

GameObject* PickNamed(const std::vector<GameObject*>& list, std::string_view part) {
    auto [name, index] = SplitIndex(part);
    if (!index) return nullptr;
    // Counts only objects whose name matches: "Door[1]" in the list Door, Lamp, Door picks the
    // last one.
    std::size_t seen = 0;
    for (GameObject* o : list)
        if (o->Name() == name && seen++ == *index) return o;
    return nullptr;
}
}  // namespace

// Inactive objects are found too. Without a slash, substr(0, npos) takes the whole path as the
// root's name; "A/" gives A itself, since the rest is empty.
GameObject* Engine::Find(std::string_view path) const {
    auto slash = path.find('/');
    GameObject* root = PickNamed(Roots(), path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        at = PickNamed(at->children_, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    auto roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Nothing below an inactive object can be active, so the whole branch is dropped.
        if (!o->activeInHierarchy_) continue;
        if (o->tag_ == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Hook lists: removal nulls the entry while the list is walked, additions wait until it settles, so a
// change during Update neither skips nor repeats another component's Update.

void Engine::HookList::Add(Component* c, int slot) {
    if (walking) {
        c->hookIndex_[slot] = -2;  // queued
        added.push_back(c);
        return;
    }
    c->hookIndex_[slot] = static_cast<int>(items.size());
    items.push_back(c);
}

void Engine::HookList::Remove(Component* c, int slot) {
    int index = c->hookIndex_[slot];
    c->hookIndex_[slot] = -1;
    if (index == -2) {
        std::erase(added, c);
    } else if (index >= 0 && index < static_cast<int>(items.size()) && items[index] == c) {
        if (walking) {
            // Erasing would shift later entries under the walk in RunHook; Settle removes the null
            // afterwards.
            items[index] = nullptr;
        } else {
            items[index] = items.back();
            if (items[index]) items[index]->hookIndex_[slot] = index;
            items.pop_back();
        }
    }
}

// Dropping the nulls moves entries down, so each position is written again: in A, null, C the
// index of C goes from 2 to 1. Queued components follow at the end and get their first call in the
// next walk.
void Engine::HookList::Settle(int slot) {
    std::erase(items, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->hookIndex_[slot] = static_cast<int>(i);
    for (Component* c : added) {
        c->hookIndex_[slot] = static_cast<int>(items.size());
        items.push_back(c);
    }
    added.clear();
}

void Engine::RunHook(HookList& list, int slot, void (Component::*hook)(), const char* name) {
    list.walking = true;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Guard(c, name, [&] { (c->*hook)(); });
    }
    list.walking = false;
    list.Settle(slot);
}

void Engine::RunStarts() {
    // Start hooks may enable other components; those join the emptied list and start on the next
    // call.
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startPending_ = false;
        if (!c->live_ || c->started_) continue;  // queued again when it is next enabled
        if (DestroyRequested(*c)) continue;      // goes at the end of this frame without a first frame
        // Set before the hook, so a component that disables and re-enables itself in Start goes
        // directly to its hook lists instead of being queued again. The -1 test below then keeps
        // it from being listed twice.
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
        if (ref && c->live_)
            for (int slot = 0; slot < 3; ++slot)
                if ((c->hooks_ & (1 << slot)) && c->hookIndex_[slot] == -1) hooks_[slot].Add(c, slot);
    }
}

// ---------------------------------------------------------------------------------------------
// Components

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->GetEngine().RefreshComponent(*this);
}

}  // namespace hr
