// Events: lists of calls bound in the scene, plus listeners added at run time.
//
// A scene-bound call names a target object, a component type on it ("GameObject" for the object
// itself), an operation registered for that type and an optional argument; a call marked dynamic
// passes the event's own value instead. Targets resolve at each call, so a destroyed target is
// skipped. RemoveAllListeners removes only the run-time listeners, never the scene-bound calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

using EventArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

struct EventCall {
    Ref<GameObject> target;
    std::string component;  // registered type name, or "GameObject"
    std::string operation;
    EventArg argument;
    bool dynamic = false;   // pass the event's value instead of `argument`
    std::size_t index = 0;  // which of the target's components of that type, when it has several
};

// The scene-bound half of an event.
struct BoundCalls {
    std::vector<EventCall> calls;
    void Invoke(const EventArg& value = {}) const;
};

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    std::uint64_t Add(Fn fn) {
        listeners_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(std::uint64_t id) {
        std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
    }
    void Clear() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }
    // Listeners added or removed during the call take effect from the next one.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<std::uint64_t, Fn>> listeners_;
    std::uint64_t next_ = 1;
};

namespace detail {
inline EventArg ToEventArg() {
    return {};
}
template <class A>
EventArg ToEventArg(const A& a) {
    if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, bool> ||
                  std::is_same_v<A, std::string>)
        return EventArg(a);
    else
        return {};
}
}  // namespace detail

// An event with both kinds of listener; bound calls run first, in scene order.
template <class... Args>
class Signal {
public:
    BoundCalls bound;

    std::uint64_t AddListener(typename Listeners<Args...>::Fn fn) { return runtime_.Add(std::move(fn)); }
    void RemoveListener(std::uint64_t id) { runtime_.Remove(id); }
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t RuntimeListenerCount() const { return runtime_.Count(); }
    void Invoke(Args... args) const {
        bound.Invoke(detail::ToEventArg(args...));
        runtime_.Invoke(args...);
    }

private:
    Listeners<Args...> runtime_;
};

}  // namespace hr
