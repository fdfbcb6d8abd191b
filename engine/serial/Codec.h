// Field codecs: how each kind of setting is read from and written to JSON.
//
// Supported: bool, int, float, double, string, enums (as integers), glm vectors, rotations (Euler
// degrees), lists, references to objects and components, assets by name, events, and records that
// are registered types. Reading reports every wrong value with its JSON path and leaves the field's
// default in place.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Event.h"

namespace hr {

class ReadContext;
class WriteContext;
struct TypeInfo;
const TypeInfo* RegisteredType(std::type_index type);
void ReadRecord(const TypeInfo& type, void* object, const nlohmann::json& value, ReadContext& ctx);
nlohmann::json WriteRecord(const TypeInfo& type, const void* object, WriteContext& ctx);
std::string RegisteredName(std::type_index type);

struct LoadIssue {
    std::string file;
    std::string path;  // JSON pointer into the file ("/objects/0/components/1/fields/fillAmount")
    std::string message;
};

// State of reading one file: where we are, what went wrong, and references to settle at the end.
class ReadContext {
public:
    ReadContext(std::string file, std::vector<LoadIssue>& issues, Engine* engine)
        : file_(std::move(file)), issues_(issues), engine_(engine) {}

    void Error(std::string message) { ErrorAt(Path(), std::move(message)); }
    void ErrorAt(const std::string& path, std::string message);
    std::string Path() const;
    struct Scope {
        Scope(ReadContext& c, std::string segment) : ctx(c) { ctx.path_.push_back(std::move(segment)); }
        ~Scope() { ctx.path_.pop_back(); }
        ReadContext& ctx;
    };
    Scope At(std::string segment) { return Scope(*this, std::move(segment)); }
    Scope At(std::size_t index) { return Scope(*this, std::to_string(index)); }

    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    Engine* GetEngine() const { return engine_; }
    AssetDatabase* Assets() const { return engine_ ? &AssetDatabase::Of(*engine_) : nullptr; }

    // Ids of the objects read so far; prefab contents read with their instance's prefix.
    std::string Qualify(const std::string& id) const { return prefix_.empty() ? id : prefix_ + "/" + id; }
    const std::string& Prefix() const { return prefix_; }
    // Reading a prefab instance: its ids take the instance's prefix, and problems name `file` with
    // pointers into it, until LeavePrefab.
    void EnterPrefab(std::string prefix, std::string file) {
        enclosing_.push_back(std::move(prefix_));
        prefix_ = std::move(prefix);
        outerFiles_.push_back({std::move(file_), std::move(path_)});
        file_ = std::move(file);
        path_.clear();
    }
    void LeavePrefab() {
        prefix_ = std::move(enclosing_.back());
        enclosing_.pop_back();
        file_ = std::move(outerFiles_.back().first);
        path_ = std::move(outerFiles_.back().second);
        outerFiles_.pop_back();
    }
    bool DeclareId(const std::string& qualifiedId, GameObject* object);
    GameObject* ObjectById(const std::string& qualifiedId) const;

    // Reads an object reference: "id", {"object": "id"} or null; inside a copy also {"outside": i}, the
    // i-th of the objects the copy names outside itself (SetOutside). Inside a prefab, "../id" names an
    // object of the file or prefab that places it (one "../" per level) and "/id" one of the outermost
    // file. The target is resolved once every object exists.
    void ReadObjectRef(const nlohmann::json& value, std::function<void(GameObject*)> assign,
                       std::function<std::string(GameObject*)> check = {});
    // Reads a reference to a component of `typeName`: an object reference naming the object's only
    // component of that type, or {"object": "id", "index": i} for its i-th (0-based, in component
    // order). `count` tells how many the object has; a plain reference to an object with several is
    // ambiguous and reported.
    void ReadComponentRef(const nlohmann::json& value, const std::string& typeName,
                          std::function<std::size_t(GameObject*)> count,
                          std::function<void(GameObject*, std::size_t)> assign);
    // Where the scene names read go ({file, path, name}), for the validator; none are kept unless set.
    void CollectSceneNames(std::vector<LoadIssue>* sink) { sceneNames_ = sink; }
    void NoteSceneName(const std::string& name) {
        if (sceneNames_) sceneNames_->push_back({file_, Path(), name});
    }
    // The objects outside a copied subtree that the copy's references name, by position.
    void SetOutside(std::vector<Ref<GameObject>> outside) { outside_ = std::move(outside); }
    void AddFixup(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    // A prefab read on its own cannot see the file that places it: references that leave it ("../id"
    // past its top, "/id") are left unresolved instead of reported (the placing file checks them).
    void SetOuterRefsUnchecked(bool unchecked) { outerRefsUnchecked_ = unchecked; }
    void RunFixups();

    // At most this many problems are listed for one file; the rest are counted in a last line.
    static constexpr std::size_t kMaxIssues = 200;

private:
    bool ParseRef(const nlohmann::json& value, bool allowIndex, std::string& id, std::size_t& index,
                  bool& indexed, GameObject*& outside);

    std::string file_;
    std::vector<LoadIssue>& issues_;
    Engine* engine_;
    std::vector<std::string> path_;
    std::string prefix_;
    std::vector<std::string> enclosing_;  // prefixes of the files and instances around this one
    std::vector<std::pair<std::string, std::vector<std::string>>> outerFiles_;  // their files and paths
    std::map<std::string, GameObject*> ids_;
    std::vector<std::function<void()>> fixups_;
    std::vector<Ref<GameObject>> outside_;
    std::vector<LoadIssue>* sceneNames_ = nullptr;
    bool outerRefsUnchecked_ = false;
    std::size_t reported_ = 0;  // problems this context has listed
};

// How references are written: as readable paths in dumps, as ids (inside) or positions in a table of
// outside objects when copying a subtree.
class WriteContext {
public:
    std::function<nlohmann::json(const GameObject*)> objectRef;
    // Dumps show what a shared material looks like now ({"name", "color", "mainTexture"}), since
    // outfits change it at run time; copies keep just its name.
    bool describeMaterials = false;
    nlohmann::json RefOf(const GameObject* o) {
        return o && objectRef ? objectRef(o) : nlohmann::json(nullptr);
    }
};

// Names the values of an enumeration written as the numbers 0..N-1, so that a load refuses any other
// number and messages list the meanings:
//   template <> struct EnumNames<FillMethod> {
//       static constexpr const char* kind = "fill method";
//       static constexpr const char* names[] = {"horizontal", "vertical"};
//   };
// Enumerations without names take any integer.
template <class E>
struct EnumNames;

namespace detail {
// A JSON integer as a 64-bit signed value; false for non-integers and unsigned values above INT64_MAX
// (which the library would otherwise wrap to negative numbers).
inline bool ToInt64(const nlohmann::json& v, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(v.get<std::uint64_t>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return true;
}
// A JSON integer that fits an int; false for anything else.
inline bool ToInt(const nlohmann::json& v, int& out) {
    std::int64_t n = 0;
    if (!ToInt64(v, n) || n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<int>(n);
    return true;
}
// A JSON number that a float (or double) holds without overflowing to infinity; false otherwise.
template <class F = float>
bool ToFloat(const nlohmann::json& v, F& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!(d >= -static_cast<double>(std::numeric_limits<F>::max()) &&
          d <= static_cast<double>(std::numeric_limits<F>::max())))
        return false;
    out = static_cast<F>(d);
    return true;
}

template <class E, class = void>
constexpr bool kHasEnumNames = false;
template <class E>
constexpr bool kHasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> = true;

// "0 horizontal, 1 vertical".
template <class E>
std::string EnumList() {
    std::string list;
    int i = 0;
    for (const char* name : EnumNames<E>::names) {
        if (i) list += ", ";
        list += std::to_string(i++) + " " + name;
    }
    return list;
}
}  // namespace detail

template <class T, class Enable = void>
struct Codec {
    static std::string Kind() {
        if constexpr (detail::kHasEnumNames<T>)
            return std::string(EnumNames<T>::kind) + " (" + detail::EnumList<T>() + ")";
        else if constexpr (std::is_enum_v<T>)
            return "integer (enumeration)";
        else
            return RegisteredName(std::type_index(typeid(T)));
    }
    static void Read(const nlohmann::json& v, T& out, ReadContext& ctx) {
        if constexpr (detail::kHasEnumNames<T>) {
            constexpr auto count = static_cast<std::int64_t>(std::size(EnumNames<T>::names));
            std::int64_t n = -1;
            if (!detail::ToInt64(v, n) || n < 0 || n >= count)
                return ctx.Error(std::string("expected a ") + EnumNames<T>::kind + ": " +
                                 detail::EnumList<T>());
            out = static_cast<T>(n);
        } else if constexpr (std::is_enum_v<T>) {
            int n = 0;
            if (!detail::ToInt(v, n)) return ctx.Error("expected an integer (enumeration value)");
            out = static_cast<T>(n);
        } else {
            const TypeInfo* type = RegisteredType(std::type_index(typeid(T)));
            if (!type) return ctx.Error("this record type is not registered");
            ReadRecord(*type, &out, v, ctx);
        }
    }
    static nlohmann::json Write(const T& value, WriteContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::int64_t>(value);
        } else {
            const TypeInfo* type = RegisteredType(std::type_index(typeid(T)));
            return type ? WriteRecord(*type, &value, ctx) : nlohmann::json(nullptr);
        }
    }
};

template <>
struct Codec<bool> {
    static std::string Kind() { return "bool"; }
    static void Read(const nlohmann::json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) return ctx.Error("expected true or false");
        out = v.get<bool>();
    }
    static nlohmann::json Write(bool value, WriteContext&) { return value; }
};

template <>
struct Codec<int> {
    static std::string Kind() { return "int"; }
    static void Read(const nlohmann::json& v, int& out, ReadContext& ctx) {
        if (!v.is_number_integer()) return ctx.Error("expected an integer");
        if (!detail::ToInt(v, out)) return ctx.Error("integer out of the 32-bit range");
    }
    static nlohmann::json Write(int value, WriteContext&) { return value; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string Kind() { return "float"; }
    static void Read(const nlohmann::json& v, F& out, ReadContext& ctx) {
        if (!v.is_number()) return ctx.Error("expected a number");
        if (!detail::ToFloat(v, out)) return ctx.Error("number out of range");
    }
    static nlohmann::json Write(F value, WriteContext&) { return value; }
};

template <>
struct Codec<std::string> {
    static std::string Kind() { return "string"; }
    static void Read(const nlohmann::json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) return ctx.Error("expected a string");
        out = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& value, WriteContext&) { return value; }
};

namespace detail {
bool ReadFloats(const nlohmann::json& v, float* out, int count, ReadContext& ctx, bool allowShorter = false);
}

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Kind() { return "list of " + std::to_string(N) + " numbers"; }
    static void Read(const nlohmann::json& v, V& out, ReadContext& ctx) {
        V tmp = out;
        // Colours may leave out alpha.
        if (detail::ReadFloats(v, &tmp[0], N, ctx, N == 4)) out = tmp;
    }
    static nlohmann::json Write(const V& value, WriteContext&) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(value[i]);
        return a;
    }
};

// Rotations are written as Euler angles in degrees, applied z, x, y.
template <>
struct Codec<glm::quat> {
    static std::string Kind() { return "Euler angles in degrees [x, y, z]"; }
    static void Read(const nlohmann::json& v, glm::quat& out, ReadContext& ctx);
    static nlohmann::json Write(const glm::quat& value, WriteContext& ctx);
};

template <class E>
struct Codec<std::vector<E>> {
    static std::string Kind() { return "list of " + Codec<E>::Kind(); }
    static void Read(const nlohmann::json& v, std::vector<E>& out, ReadContext& ctx) {
        if (!v.is_array()) return ctx.Error("expected a list of " + Codec<E>::Kind());
        // Sized first and read in place: pending reference fixups point at the elements.
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto scope = ctx.At(i);
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                Codec<bool>::Read(v[i], b, ctx);
                out[i] = b;
            } else {
                Codec<E>::Read(v[i], out[i], ctx);
            }
        }
    }
    static nlohmann::json Write(const std::vector<E>& value, WriteContext& ctx) {
        auto a = nlohmann::json::array();
        for (const auto& e : value)
            a.push_back(Codec<E>::Write(e, ctx));
        return a;
    }
};

namespace detail {
// Which of `object`'s components of type T `target` is, and how many it has.
template <class T>
std::pair<std::size_t, std::size_t> PositionAmong(const GameObject& object, const T* target) {
    std::size_t index = 0, count = 0;
    for (const auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (t == target) index = count;
            ++count;
        }
    return {index, count};
}
// A reference to one of several components of a type on its object: {"object": ref, "index": i}.
nlohmann::json IndexedRef(nlohmann::json object, std::size_t index);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    static std::string Kind() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "object reference";
        else
            return "reference to a " + RegisteredName(std::type_index(typeid(T)));
    }
    static void Read(const nlohmann::json& v, Ref<T>& out, ReadContext& ctx) {
        Ref<T>* field = &out;
        if constexpr (std::is_same_v<T, GameObject>) {
            ctx.ReadObjectRef(v, [field](GameObject* o) { *field = Ref<GameObject>(o); });
        } else {
            ctx.ReadComponentRef(
                v, RegisteredName(std::type_index(typeid(T))),
                [](GameObject* o) { return o->GetComponents<T>().size(); },
                [field](GameObject* o, std::size_t i) { *field = Ref<T>(o->GetComponents<T>()[i]); });
        }
    }
    static nlohmann::json Write(const Ref<T>& value, WriteContext& ctx) {
        T* target = value.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.RefOf(target);
        } else {
            // Named by position only where the object has several, so that a plain id stays unambiguous.
            auto [index, count] = detail::PositionAmong<T>(target->GetGameObject(), target);
            nlohmann::json object = ctx.RefOf(&target->GetGameObject());
            return count > 1 ? detail::IndexedRef(std::move(object), index) : object;
        }
    }
};

namespace detail {
template <class A>
struct AssetTraits;
template <>
struct AssetTraits<Sprite> {
    static constexpr const char* kind = "sprite";
    static const Sprite* Find(AssetDatabase& db, const std::string& n) { return db.FindSprite(n); }
};
template <>
struct AssetTraits<Texture> {
    static constexpr const char* kind = "texture";
    static const Texture* Find(AssetDatabase& db, const std::string& n) { return db.FindTexture(n); }
};
template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "audio clip";
    static const AudioClip* Find(AssetDatabase& db, const std::string& n) { return db.FindClip(n); }
};
// A material as dumps show it: name, "_Color" (white when unset) and "_MainTex" (null when unset).
nlohmann::json DescribeMaterial(const Material& material);
template <>
struct AssetTraits<Material> {
    static constexpr const char* kind = "material";
    static Material* Find(AssetDatabase& db, const std::string& n) { return db.FindMaterial(n); }
};
}  // namespace detail

// Assets by name; null for none.
template <class A>
struct Codec<A*, std::void_t<decltype(detail::AssetTraits<std::remove_const_t<A>>::kind)>> {
    using Traits = detail::AssetTraits<std::remove_const_t<A>>;
    static std::string Kind() { return std::string(Traits::kind) + " name"; }
    static void Read(const nlohmann::json& v, A*& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) return ctx.Error(std::string("expected the name of a ") + Traits::kind);
        AssetDatabase* db = ctx.Assets();
        A* found = db ? Traits::Find(*db, v.get<std::string>()) : nullptr;
        if (!found)
            return ctx.Error(std::string("there is no ") + Traits::kind + " named '" + v.get<std::string>() +
                             "'");
        out = found;
    }
    static nlohmann::json Write(A* value, WriteContext& ctx) {
        if (!value) return nullptr;
        if constexpr (std::is_same_v<std::remove_const_t<A>, Material>)
            if (ctx.describeMaterials) return detail::DescribeMaterial(*value);
        return value->name;
    }
};

template <>
struct Codec<BoundCalls> {
    static std::string Kind() { return "list of calls"; }
    static void Read(const nlohmann::json& v, BoundCalls& out, ReadContext& ctx);
    static nlohmann::json Write(const BoundCalls& value, WriteContext& ctx);
};

template <class... Args>
struct Codec<Signal<Args...>> {
    static std::string Kind() { return "list of calls"; }
    static void Read(const nlohmann::json& v, Signal<Args...>& out, ReadContext& ctx) {
        Codec<BoundCalls>::Read(v, out.bound, ctx);
    }
    static nlohmann::json Write(const Signal<Args...>& value, WriteContext& ctx) {
        return Codec<BoundCalls>::Write(value.bound, ctx);
    }
};

}  // namespace hr
