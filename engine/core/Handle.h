// Weak, generation-checked references to engine objects.
//
// Every object and component gets a slot and a serial that is never reused in the process. A `Ref<T>`
// stores both and resolves through the live engine at each use, so a reference to something destroyed
// (or to something of an engine that no longer exists) reads as missing instead of dangling.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace hr {

// Base of everything a Ref can point at: game objects and components.
class Identified {
public:
    Identified() = default;
    Identified(const Identified&) = delete;
    Identified& operator=(const Identified&) = delete;
    virtual ~Identified() = default;

    std::uint64_t Serial() const { return serial_; }
    std::uint32_t Slot() const { return slot_; }

private:
    friend class Engine;
    std::uint64_t serial_ = 0;
    std::uint32_t slot_ = 0;
};

class Component;

// Raised when code dereferences a reference that reads as missing. The engine catches it at the
// boundary of every hook, routine step and event call, reports it as a fault with the component that
// failed and the field that holds the reference, and carries on with the frame — a missing required
// reference is a content fault, not a crash.
class MissingReference : public std::runtime_error {
public:
    MissingReference(const std::string& what, const std::type_info& target, const void* reference)
        : std::runtime_error(what), target_(&target), reference_(reference) {}
    // The type the reference points at, and where the reference itself lives (inside a component's
    // field, or elsewhere), so a report can name the field.
    const std::type_info& Target() const { return *target_; }
    const void* Reference() const { return reference_; }

private:
    const std::type_info* target_;
    const void* reference_;
};

namespace detail {
Identified* Resolve(std::uint32_t slot, std::uint64_t serial);
[[noreturn]] void ThrowMissing(const std::type_info& target, const void* reference);

// What a fault report says about a missing reference: "its field 'player' (a GameObject) is missing",
// naming the component that holds it when that is not `failing`. Installed by the type registry, which
// knows every component's fields; without one the report names the type alone.
using ReferenceDescriber = std::string (*)(const Component* failing, const MissingReference& missing);
void SetReferenceDescriber(ReferenceDescriber describer);
// The readable name of a C++ type from its mangled one ("hr::GameObject" for N2hr10GameObjectE).
std::string DemangledName(const char* mangled);
// A fault report's text: what failed (a hook, a routine), on which component and object, and why. Made
// while the exception is handled, so a missing reference is described by the describer above.
std::string DescribeFailure(const Component* component, const char* what, const char* message);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->Slot();
            serial_ = target->Serial();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed (or was never set).
    T* Get() const {
        if (serial_ == 0) return nullptr;
        return static_cast<T*>(detail::Resolve(slot_, serial_));
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return serial_ != 0; }  // was given a target, live or not
    void Reset() { slot_ = 0, serial_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) detail::ThrowMissing(typeid(T), this);
        return *p;
    }

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace hr
