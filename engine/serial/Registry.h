// The type registry: each component or record type declares its settings and operations once.
//
//   const hr::TypeRegistration<Image> kImage("Image", [](auto& t) {
//       t.Field("sprite", &Image::sprite);
//       t.Field("fillAmount", &Image::fillAmount);
//       t.Operation("SetFillAmount", &Image::SetFillAmount);
//   });
//
// The same declaration drives scene loading (with defaults from the type's own initialisers),
// copies, event binding, state dumps, the content validator and the desktop inspector. Fields keep
// their declared order; the key in a scene file is the field's own name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/serial/Event.h"

namespace hr {

class ReadContext;
class WriteContext;

struct FieldInfo {
    std::string name;
    // What a value must be, for messages and the inspector ("float", "list of Sprite"); asked when
    // needed, since the registered names it uses may register after this field's type.
    std::string (*kind)() = nullptr;
    std::string Kind() const { return kind ? kind() : std::string(); }
    std::function<void(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* object, WriteContext& ctx)> write;
    bool namesScene = false;  // a string that names a scene of the content (checked by the validator)
    // Where the value at `address` lies in this field of `object`: "" in the field itself, "[i]" in
    // element i of a list, nothing when elsewhere. Fault reports name a missing reference's field by it.
    std::function<std::optional<std::string>(const void* object, const void* address)> locate;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };
const char* ToString(ArgKind kind);

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* object, const EventArg& arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::uint8_t hooks = kHookNone;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<void*(Component*)> fromComponent;       // Component* -> T*, null when not a T
    std::function<std::shared_ptr<void>()> createRecord;  // a default record, for the validator
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::optional<std::type_index> base;  // fields and operations of a registered base come first
    const TypeInfo* baseInfo = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // Whether this type is `other` or derives from it through registered bases.
    bool IsA(const TypeInfo& other) const;
};

class Registry {
public:
    static Registry& Get();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;
    // The registered type of a live component (its exact type, else the nearest registered base).
    const TypeInfo* TypeOf(const Component& component) const;

    // Declares a type; null, with the refusal logged and kept, when its name is already taken.
    TypeInfo* Add(std::unique_ptr<TypeInfo> info);
    // Why each refused declaration was refused, in order (types register before the log is shown).
    const std::vector<std::string>& Refused() const { return refused_; }

private:
    void Finalize() const;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::vector<std::string> refused_;
    mutable bool finalized_ = false;
};

template <class T>
class TypeBuilder;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member);
    // Marks the field just declared as the name of a scene, so that the validator reports one that
    // names no scene.
    TypeBuilder& NamesScene() {
        if (!info_.fields.empty()) info_.fields.back().namesScene = true;
        return *this;
    }
    template <class... A>
    TypeBuilder& Operation(const char* name, void (T::*fn)(A...));
    // Inherits the settings and operations of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = std::type_index(typeid(B));
        return *this;
    }

private:
    TypeInfo& info_;
};

// A static registration object declares a type when the program starts.
template <class T>
struct TypeRegistration {
    TypeRegistration(const char* name, const std::function<void(TypeBuilder<T>&)>& describe) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            info->isComponent = true;
            info->hooks = HooksOf<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
            info->fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        } else if constexpr (std::is_default_constructible_v<T>) {
            info->createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
        TypeInfo* ref = Registry::Get().Add(std::move(info));
        if (!ref) return;
        TypeBuilder<T> builder(*ref);
        describe(builder);
    }
};

// Adds a component of a registered type to an object (null with an error logged when unknown).
Component* AddComponentByName(GameObject& object, std::string_view typeName);

// How many components of `type` (or a type derived from it) `object` has.
std::size_t CountOfType(const GameObject& object, const TypeInfo& type);

// Calls the registered operation `operation` of type `typeName` on the `index`-th component of that
// type (or a type derived from it) on `object`, guarded like an event call: the seam through which a
// component reaches one that may not exist yet. False when the type, the component or the operation
// is missing; nothing is logged then.
bool InvokeOperation(GameObject& object, std::string_view typeName, std::string_view operation,
                     const EventArg& arg = {}, std::size_t index = 0);

}  // namespace hr

#include "engine/serial/Codec.h"

namespace hr {

namespace detail {
template <class M>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};
template <class A>
struct IsList<std::vector<bool, A>> : std::false_type {};  // packed bits: no element has an address

template <class M>
std::optional<std::string> Locate(const M& value, const void* address) {
    auto at = reinterpret_cast<std::uintptr_t>(address);
    auto begin = reinterpret_cast<std::uintptr_t>(&value);
    if (at >= begin && at < begin + sizeof(M)) return std::string();
    if constexpr (IsList<M>::value) {
        if (value.empty()) return std::nullopt;
        auto first = reinterpret_cast<std::uintptr_t>(value.data());
        if (at < first || at >= first + value.size() * sizeof(value[0])) return std::nullopt;
        return "[" + std::to_string((at - first) / sizeof(value[0])) + "]";
    }
    return std::nullopt;
}
}  // namespace detail

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = &Codec<M>::Kind;
    f.read = [member](void* object, const nlohmann::json& value, ReadContext& ctx) {
        Codec<M>::Read(value, static_cast<T*>(object)->*member, ctx);
    };
    f.write = [member](const void* object, WriteContext& ctx) {
        return Codec<M>::Write(static_cast<const T*>(object)->*member, ctx);
    };
    f.locate = [member](const void* object, const void* address) {
        return detail::Locate(static_cast<const T*>(object)->*member, address);
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    // An enumeration is bound as its number; the operation checks the value it is given.
    if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, Ref<GameObject>> || std::is_same_v<D, GameObject*>)
        return ArgKind::Object;
    else
        static_assert(
            sizeof(D) == 0,
            "operations take no argument or one int (or enumeration), float, bool, string or object");
}

template <class A>
std::decay_t<A> ArgValue(const EventArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, GameObject*>) {
        auto* r = std::get_if<Ref<GameObject>>(&arg);
        return r ? r->Get() : nullptr;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        auto* v = std::get_if<float>(&arg);
        return v ? *v : 0.0f;
    } else if constexpr (std::is_enum_v<D>) {
        auto* v = std::get_if<int>(&arg);
        return static_cast<D>(v ? *v : 0);
    } else {
        auto* v = std::get_if<D>(&arg);
        return v ? *v : D{};
    }
}
}  // namespace detail

template <class T>
template <class... A>
TypeBuilder<T>& TypeBuilder<T>::Operation(const char* name, void (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    OperationInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 1) {
        op.arg = detail::ArgKindOf<A...>();
        op.invoke = [fn](void* object, const EventArg& arg) {
            (static_cast<T*>(object)->*fn)(detail::ArgValue<A...>(arg));
        };
    } else {
        op.invoke = [fn](void* object, const EventArg&) { (static_cast<T*>(object)->*fn)(); };
    }
    info_.operations.push_back(std::move(op));
    return *this;
}

}  // namespace hr
