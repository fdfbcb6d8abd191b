// Weak, generation-checked references to engine objects.
//
// Every object and component gets a slot and a serial that is never reused in the process. A `Ref<T>`
// stores both and resolves through the live engine at each use, so a reference to something destroyed
// (or to something of an engine that no longer exists) reads as missing instead of dangling.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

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

// Raised when code dereferences a reference that reads as missing. The engine catches it at the
// boundary of every hook, routine step and event call, logs it with the component that failed, and
// carries on with the frame — a missing required reference is a content fault, not a crash.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
Identified* Resolve(std::uint32_t slot, std::uint64_t serial);
[[noreturn]] void ThrowMissing(const char* typeName);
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
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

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
        if (!p) detail::ThrowMissing(typeid(T).name());
        return *p;
    }

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace hr
