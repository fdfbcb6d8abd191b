/*
 * Keeps the registered types and does the reading, writing and calling that goes by their names.
 * Registry maps names and C++ types to TypeInfo and links each to its base on the first lookup
 * after an Add; searches for fields and operations climb those links. ReadContext knows where in a
 * document a value sits, reports problems there and queues references by id, which RunFixups
 * settles after the objects have been declared. The codecs and ReadRecord read through it, and
 * BoundCalls::Invoke later runs the calls that were read, looking up type and operation again each
 * time.
 */
#include "engine/serial/Registry.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace hr {

using detail::ToFloat;
using detail::ToInt;
using detail::ToInt64;

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    // Reached only by a value that is none of the enumerators above.
    return "?";
}

// Searches the type's own fields first and then each base, so a field hides one of the same name
// further up. The climb uses baseInfo, which is set only once Finalize has run.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo)
        for (const OperationInfo& op : t->operations)
            if (op.name == operation) return &op;
    return nullptr;
}

// Compares addresses, not names, and a type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo)
        if (t == &other) return true;
    return false;
}

// Components of derived types count too. InvokeOperation filters with the same IsA test, so an
// index checked against this count picks the same component when the call runs.
std::size_t CountOfType(const GameObject& object, const TypeInfo& type) {
    std::size_t n = 0;
    for (const auto& c : object.Components())
        if (const TypeInfo* t = Registry::Get().TypeOf(*c); t && t->IsA(type)) ++n;
    return n;
}

Registry& Registry::Get() {
    // Built on first use, so a static initializer in another source file can register a type
    // whatever order the files are initialized in.
    static Registry registry;
    return registry;
}

// Returns null when the name is taken, so a caller must test the result before adding to it.
// Otherwise the pointer stays valid while the registry holds the type, because the map owns it
// through a unique_ptr.
TypeInfo* Registry::Add(std::unique_ptr<TypeInfo> info) {
    // A taken name keeps its first type: replacing it would silently turn content written for one
    // type into the other.
    if (auto it = byName_.find(info->name); it != byName_.end()) {
        std::string message = fmt::format(
            "type name '{}' is already registered to {}; {} is not registered under it", info->name,
            detail::DemangledName(it->second->type.name()), detail::DemangledName(info->type.name()));
        Log::Error(message);
        refused_.push_back(std::move(message));
        return nullptr;
    }
    TypeInfo& ref = *info;
    byType_[info->type] = &ref;
    byName_[info->name] = std::move(info);
    // The new type may be the base that an already linked type was lacking, so all links are
    // worked out again at the next lookup.
    finalized_ = false;
    return &ref;
}

// Bases are linked late because a derived type may be registered before its base. A base that is
// not registered leaves baseInfo null, which ends every climb there.
void Registry::Finalize() const {
    if (finalized_) return;
    finalized_ = true;
    for (auto& [name, info] : byName_) {
        if (!info->base) continue;
        auto it = byType_.find(*info->base);
        info->baseInfo = it == byType_.end() ? nullptr : it->second;
    }
}

const TypeInfo* Registry::Find(std::string_view name) const {
    Finalize();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    Finalize();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
    Finalize();
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_)
        out.push_back(info.get());
    return out;
}

const TypeInfo* Registry::TypeOf(const Component& component) const {
    // The type recorded on the component wins; typeid is the fallback and gives null for a class
    // that was never registered.
    if (component.Type()) return component.Type();
    return Find(std::type_index(typeid(component)));
}

const TypeInfo* RegisteredType(std::type_index type) {
    return Registry::Get().Find(type);
}

std::string RegisteredName(std::type_index type) {
    if (const TypeInfo* info = Registry::Get().Find(type)) return info->name;
    std::string name = detail::DemangledName(type.name());
    // Drops the four characters of the engine's own namespace, so an unregistered "hr::Foo" reads
    // "Foo", while names from other namespaces stay whole.
    if (name.rfind("hr::", 0) == 0) name = name.substr(4);
    return name;
}

std::string Component::TypeName() const {
    if (type_) return type_->name;
    return RegisteredName(std::type_index(typeid(*this)));
}

// Unknown names and record types end in a log line and null rather than an exception, so the
// caller has to handle null.
Component* AddComponentByName(GameObject& object, std::string_view typeName) {
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || !type->isComponent || !type->createComponent) {
        Log::Errorf("'{}' is not a component type that can be added", typeName);
        return nullptr;
    }
    return object.Attach(type->createComponent(), type->hooks, type);
}

// ---------------------------------------------------------------------------------------------
// Records

void ReadRecord(const TypeInfo& type, void* object, const nlohmann::json& value, ReadContext& ctx) {
    // Only the keys present are read: a field the document leaves out keeps the value it has in
    // `object`. A bad or unknown field is reported and the remaining ones are still read.
    if (!value.is_object()) return ctx.Error("expected an object with the fields of " + type.name);
    for (auto& [key, v] : value.items()) {
        const FieldInfo* field = type.FindField(key);
        // Keeps the key on the context's path until the end of this pass, so errors from the
        // field's own reader point below it.
        auto scope = ctx.At(key);
        if (!field) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            continue;
        }
        field->read(object, v, ctx);
        if (field->namesScene && v.is_string()) ctx.NoteSceneName(v.get<std::string>());
    }
}

// Goes from the outermost base down to the type itself. Where both declare a field of the same
// name, the derived value is written last and stays, which matches the field FindField would read.
nlohmann::json WriteRecord(const TypeInfo& type, const void* object, WriteContext& ctx) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->baseInfo)
        chain.insert(chain.begin(), t);
    nlohmann::json out = nlohmann::json::object();
    for (const TypeInfo* t : chain)
        for (const FieldInfo& f : t->fields)
            out[f.name] = f.write(object, ctx);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading context

std::string ReadContext::Path() const {
    // Joins the open scopes into a JSON pointer. The segments "a/b" and "x~y" give "/a~1b/x~0y";
    // each character is looked at once, so the '~' of an escape is not escaped again.
    std::string out;
    for (const std::string& segment : path_) {
        out += '/';
        for (char c : segment) {  // JSON pointer escaping
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out.empty() ? "/" : out;
}

// False when the id is already taken; the first object then keeps it.
bool ReadContext::DeclareId(const std::string& qualifiedId, GameObject* object) {
    return ids_.emplace(qualifiedId, object).second;
}

GameObject* ReadContext::ObjectById(const std::string& qualifiedId) const {
    auto it = ids_.find(qualifiedId);
    return it == ids_.end() ? nullptr : it->second;
}

// Lists kMaxIssues problems, then one closing note, then nothing. With a limit of 3, the fourth
// call finds the counter at 3 and adds the note, and the fifth finds it at 4 and returns.
void ReadContext::ErrorAt(const std::string& path, std::string message) {
    if (reported_ > kMaxIssues) return;
    if (reported_++ == kMaxIssues) {
        issues_.push_back({file_, path, "more problems follow that are not listed"});
        return;
    }
    issues_.push_back({file_, path, std::move(message)});
}

nlohmann::json detail::IndexedRef(nlohmann::json object, std::size_t index) {
    // Wraps a plain id so that it can carry an index: "door" with 2 becomes {"object": "door",
    // "index": 2}. A reference that is already an object just gains the key.
    if (!object.is_object()) object = {{"object", std::move(object)}};
    object["index"] = index;
    return object;
}

namespace {
// What is wrong with naming the `index`-th of an object's `count` components of a type (`indexed`:
// the index was written), or nothing; `hint` says how to write an index.
std::string WhichComponent(const GameObject& o, const std::string& type, std::size_t count, std::size_t index,
                           bool indexed, const char* hint) {
    if (count == 0) return "object '" + o.Name() + "' has no " + type;
    // A lone component needs no index, but among several a missing one is an error rather than a
    // silent choice of the first. With two components, the indexes 0 and 1 pass and 2 is refused
    // below.
    if (!indexed && count > 1)
        return "object '" + o.Name() + "' has " + std::to_string(count) + " " + type +
               " components: say which with " + hint;
    if (index >= count)
        return "object '" + o.Name() + "' has only " + std::to_string(count) + " " + type + " component" +
               (count == 1 ? "" : "s") + ", not one at index " + std::to_string(index);
    return {};
}
}  // namespace

// The forms of a reference: "id", {"object": "id"} (with "index" where a component is meant), null,
// and inside a copy {"outside": i}. False with the problem reported; `id` empty for null.
bool ReadContext::ParseRef(const nlohmann::json& value, bool allowIndex, std::string& id, std::size_t& index,
                           bool& indexed, GameObject*& outside) {
    const char* expected = allowIndex
                               ? "expected an object id (a string), {\"object\": id, \"index\": i} or null"
                               : "expected an object id (a string) or null";
    outside = nullptr;
    indexed = false;
    index = 0;
    if (value.is_null()) return true;
    if (value.is_string()) {
        id = value.get<std::string>();
        if (id.empty()) {
            Error("an object id is not empty");
            return false;
        }
        return true;
    }
    if (!value.is_object()) {
        Error(expected);
        return false;
    }
    // A bad key does not end the loop, so one pass reports every problem of the reference.
    bool ok = true;
    bool named = false;
    for (auto& [key, v] : value.items()) {
        auto scope = At(key);
        if (key == "object" && v.is_string() && !v.get<std::string>().empty()) {
            id = v.get<std::string>();
            named = true;
        } else if (key == "index" && allowIndex) {
            std::int64_t n = -1;
            if (!detail::ToInt64(v, n) || n < 0) {
                Error("expected the component's position among those of its type (0, 1, ...)");
                ok = false;
            } else {
                index = static_cast<std::size_t>(n);
                indexed = true;
            }
        } else if (key == "outside" && !outside_.empty()) {
            // Only a copy sets this table: a content file cannot name live objects.
            std::int64_t n = -1;
            if (!detail::ToInt64(v, n) || n < 0 || static_cast<std::size_t>(n) >= outside_.size()) {
                Error("expected a position in the copy's table of outside objects");
                ok = false;
            } else {
                outside = outside_[static_cast<std::size_t>(n)].Get();
                // The entry counts as named even if its object is gone by now. The caller then
                // sees no id and no object and leaves the reference unset, without an error.
                named = true;
            }
        } else if (key == "object") {
            Error("expected an object id (a non-empty string)");
            ok = false;
        } else {
            Error("unknown key '" + key + "' of a reference");
            ok = false;
        }
    }
    // Catches {} and a lone {"index": 1}, whose keys are fine but which name no object. After an
    // earlier error nothing more is added.
    if (ok && !named) {
        Error(expected);
        ok = false;
    }
    return ok;
}

// An outside object exists already, so it is checked and assigned at once. An id may belong to an
// object declared further on, so it is queued, and whatever `assign` and `check` capture must live
// until RunFixups. For null neither is called.
void ReadContext::ReadObjectRef(const nlohmann::json& value, std::function<void(GameObject*)> assign,
                                std::function<std::string(GameObject*)> check) {
    std::string id;
    std::size_t index = 0;
    bool indexed = false;
    GameObject* outside = nullptr;
    if (!ParseRef(value, false, id, index, indexed, outside)) return;
    if (outside) {
        if (std::string problem = check ? check(outside) : std::string(); !problem.empty())
            return Error(problem);
        assign(outside);
        return;
    }
    if (id.empty()) return;  // null, or an outside object that no longer exists
    // "../id" climbs one prefab instance per "../"; "/id" goes to the outermost file.
    std::string qualified;
    bool outer = false;  // the reference leaves the prefab it is written in
    if (id.size() > 1 && id[0] == '/') {
        outer = true;
        qualified = id.substr(1);
    } else if (id.rfind("../", 0) == 0) {
        outer = true;
        std::string_view rest = id;
        std::size_t up = 0;
        while (rest.rfind("../", 0) == 0)
            rest.remove_prefix(3), ++up;
        // `up` counts back from the innermost entry. "../../door" gives 2 and the rest "door"; if
        // the second entry from the end is "hall", the result is "hall/door", and if it is empty,
        // just "door". Climbing past the outermost entry leaves `qualified` empty.
        if (up <= enclosing_.size()) {
            const std::string& base = enclosing_[enclosing_.size() - up];
            qualified = base.empty() ? std::string(rest) : base + "/" + std::string(rest);
        }
    } else {
        qualified = Qualify(id);
    }
    // Settled at the end, and reported against the file the reference is written in.
    fixups_.push_back([this, qualified, id, file = file_, where = Path(), outer, assign = std::move(assign),
                       check = std::move(check)] {
        GameObject* target = ObjectById(qualified);
        // A prefab built on its own lacks the objects around it, so a missing target outside it is
        // no error when the context was told so.
        if (!target && outer && outerRefsUnchecked_) return;
        std::string problem =
            target ? (check ? check(target) : std::string()) : "there is no object with id '" + id + "'";
        if (problem.empty()) return assign(target);
        // ErrorAt files a problem under file_, so the file remembered with the reference is put in
        // its place for that one call.
        std::string current = std::exchange(file_, file);
        ErrorAt(where, std::move(problem));
        file_ = std::move(current);
    });
}

void ReadContext::ReadComponentRef(const nlohmann::json& value, const std::string& typeName,
                                   std::function<std::size_t(GameObject*)> count,
                                   std::function<void(GameObject*, std::size_t)> assign) {
    std::string id;
    std::size_t index = 0;
    bool indexed = false;
    GameObject* outside = nullptr;
    if (!ParseRef(value, true, id, index, indexed, outside)) return;
    // Captured by value, since both lambdas may run in RunFixups, long after this function has
    // returned.
    auto problem = [typeName, count, index, indexed](GameObject* o) -> std::string {
        return WhichComponent(*o, typeName, count(o), index, indexed, "{\"object\": id, \"index\": i}");
    };
    auto pick = [assign, index](GameObject* o) { assign(o, index); };
    if (id.empty() && !outside) return;
    if (outside) {
        if (std::string why = problem(outside); !why.empty()) return Error(why);
        return pick(outside);
    }
    // Only the id is passed on, as ReadObjectRef takes no index; the index travels in the lambdas.
    // Components are thus counted when the reference settles, not while the object may still be
    // under construction.
    ReadObjectRef(nlohmann::json(id), std::move(pick), std::move(problem));
}

void ReadContext::RunFixups() {
    // Taken out of the member first, so a fixup that queues another reference does not change the
    // list being walked. Such a reference waits for the next RunFixups.
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& f : fixups)
        f();
}

// ---------------------------------------------------------------------------------------------
// Codecs with bodies

bool detail::ReadFloats(const nlohmann::json& v, float* out, int count, ReadContext& ctx, bool allowShorter) {
    int size = v.is_array() ? static_cast<int>(v.size()) : -1;
    // With allowShorter and a count of 4, three numbers pass as well and the fourth becomes 1
    // below.
    bool sizeOk = size == count || (allowShorter && size == count - 1);
    if (!sizeOk) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    for (int i = 0; i < size; ++i) {
        // Numbers before a bad one are already in `out` by then, so a caller must not use it after
        // false.
        if (!ToFloat(v[i], out[i])) {
            auto scope = ctx.At(static_cast<std::size_t>(i));
            ctx.Error(v[i].is_number() ? "number out of range" : "expected a number");
            return false;
        }
    }
    if (size == count - 1) out[count - 1] = 1.0f;
    return true;
}

nlohmann::json detail::DescribeMaterial(const Material& material) {
    glm::vec4 c = material.GetColor("_Color");
    const Texture* main = material.GetTexture("_MainTex");
    return {{"name", material.name},
            {"color", {c.r, c.g, c.b, c.a}},
            {"mainTexture", main ? nlohmann::json(main->name) : nlohmann::json(nullptr)}};
}

void Codec<glm::quat>::Read(const nlohmann::json& v, glm::quat& out, ReadContext& ctx) {
    glm::vec3 degrees;
    // Read into a local first, so a malformed value leaves the rotation as it was.
    if (detail::ReadFloats(v, &degrees[0], 3, ctx)) out = QuatFromEuler(degrees);
}

nlohmann::json Codec<glm::quat>::Write(const glm::quat& value, WriteContext&) {
    // Written in -180..180, the way a person reads an angle (-90 rather than 270); read back the same.
    glm::vec3 d = EulerFromQuat(value);
    // Rounds to four decimals before shifting: 89.99999 becomes 90, 270 becomes -90 and 180 stays.
    auto round = [](float x) {
        float r = std::round(x * 1e4f) / 1e4f;
        if (r > 180.0f) r -= 360.0f;
        return r == 0.0f ? 0.0f : r;  // never -0
    };
    return nlohmann::json::array({round(d.x), round(d.y), round(d.z)});
}

void Codec<BoundCalls>::Read(const nlohmann::json& v, BoundCalls& out, ReadContext& ctx) {
    if (!v.is_array()) return ctx.Error("expected a list of calls");
    out.calls.clear();
    // Sized once before the loop, because the queued fixups hold pointers to these elements. The
    // list must not grow or shrink until RunFixups has run. A malformed call keeps its place, so
    // positions still match the document.
    out.calls.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto scope = ctx.At(i);
        const auto& c = v[i];
        EventCall& call = out.calls[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("operation") ||
            !c["operation"].is_string()) {
            ctx.Error("a call needs \"target\", \"operation\" and optionally \"component\", \"argument\"");
            continue;
        }
        call.operation = c["operation"].get<std::string>();
        call.component = "GameObject";
        bool indexed = false;
        bool keysOk = true;
        for (auto& [key, value] : c.items()) {
            auto keyScope = ctx.At(key);
            if (key == "component") {
                if (value.is_string())
                    call.component = value.get<std::string>();
                else
                    ctx.Error("expected the name of a component type, or \"GameObject\""), keysOk = false;
            } else if (key == "dynamic") {
                if (value.is_boolean())
                    call.dynamic = value.get<bool>();
                else
                    ctx.Error("expected true or false"), keysOk = false;
            } else if (key == "index") {
                std::int64_t n = -1;
                if (ToInt64(value, n) && n >= 0)
                    call.index = static_cast<std::size_t>(n), indexed = true;
                else
                    ctx.Error("expected the component's position among those of its type (0, 1, ...)"),
                        keysOk = false;
            } else if (key != "target" && key != "operation" && key != "argument") {
                ctx.Error("unknown key '" + key +
                          "' of a call (target, component, index, operation, argument, dynamic)");
            }
        }
        // A component, dynamic or index value of the wrong kind ends the checks for this call, as
        // later messages would rest on defaults. An unknown key is reported but does not stop
        // them.
        if (!keysOk) continue;
        ArgKind expected = ArgKind::None;
        if (call.component == "GameObject") {
            // SetActive is the one operation BoundCalls::Invoke carries out on the object itself.
            if (call.operation != "SetActive")
                ctx.Error("GameObject has no operation '" + call.operation + "'");
            if (indexed) {
                auto keyScope = ctx.At("index");
                ctx.Error("a call on the object itself takes no index");
            }
            expected = ArgKind::Bool;
        } else if (const TypeInfo* type = Registry::Get().Find(call.component)) {
            const OperationInfo* op = type->FindOperation(call.operation);
            if (!op)
                ctx.Error(call.component + " has no operation '" + call.operation + "'");
            else
                expected = op->arg;
        } else {
            ctx.Error("unknown component type '" + call.component + "'");
        }
        // Copied for the check below, which may run only in RunFixups.
        std::string component = call.component;
        {
            auto targetScope = ctx.At("target");
            EventCall* slot = &call;
            std::size_t index = call.index;
            ctx.ReadObjectRef(
                c["target"], [slot](GameObject* o) { slot->target = Ref<GameObject>(o); },
                [component, index, indexed](GameObject* o) -> std::string {
                    if (component == "GameObject") return {};
                    const TypeInfo* type = Registry::Get().Find(component);
                    // The unknown type was reported above, so the target adds no second error.
                    if (!type) return {};
                    return WhichComponent(*o, component, CountOfType(*o, *type), index, indexed, "\"index\"");
                });
        }
        // A dynamic call passes the event's value, so an argument written beside it is neither
        // read nor checked. Without one the argument stays empty.
        if (!c.contains("argument") || call.dynamic) continue;
        auto argScope = ctx.At("argument");
        const auto& a = c["argument"];
        // The operation's declared kind decides how the JSON is read, so the stored alternative is
        // the one the operation was registered with.
        switch (expected) {
            case ArgKind::None:
                ctx.Error(call.operation + " takes no argument");
                break;
            case ArgKind::Int: {
                int n = 0;
                if (ToInt(a, n))
                    call.argument = n;
                else
                    ctx.Error("expected an integer argument (32-bit)");
                break;
            }
            case ArgKind::Float: {
                float f = 0;
                if (ToFloat(a, f))
                    call.argument = f;
                else
                    ctx.Error("expected a number argument (within the range of a float)");
                break;
            }
            case ArgKind::Bool:
                if (a.is_boolean())
                    call.argument = a.get<bool>();
                else
                    ctx.Error("expected true or false");
                break;
            case ArgKind::String:
                if (a.is_string())
                    call.argument = a.get<std::string>();
                else
                    ctx.Error("expected a string argument");
                break;
            case ArgKind::Object: {
                EventCall* slot = &call;
                // Queued like the target, but with no check: any object that exists will do.
                ctx.ReadObjectRef(a, [slot](GameObject* o) { slot->argument = Ref<GameObject>(o); });
                break;
            }
        }
    }
}

nlohmann::json Codec<BoundCalls>::Write(const BoundCalls& value, WriteContext& ctx) {
    auto out = nlohmann::json::array();
    for (const EventCall& call : value.calls) {
        nlohmann::json c = {{"target", ctx.RefOf(call.target.Get())},
                            {"component", call.component},
                            {"operation", call.operation}};
        if (call.dynamic) c["dynamic"] = true;
        // Written only where Read would demand it, with several components of the type on a live
        // target; otherwise the index adds nothing.
        if (GameObject* target = call.target.Get(); target && call.component != "GameObject")
            if (const TypeInfo* type = Registry::Get().Find(call.component);
                type && CountOfType(*target, *type) > 1)
                c["index"] = call.index;
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // References go through the context, so they take the form it writes elsewhere,
                // and an empty argument leaves the key out.
                if constexpr (std::is_same_v<A, Ref<GameObject>>)
                    c["argument"] = ctx.RefOf(a.Get());
                else if constexpr (!std::is_same_v<A, std::monostate>)
                    c["argument"] = a;
            },
            call.argument);
        out.push_back(std::move(c));
    }
    return out;
}

// True means a matching component was found and the operation was started on it, not that it
// succeeded. An unknown type or operation, or too few components, gives false without a message.
bool InvokeOperation(GameObject& object, std::string_view typeName, std::string_view operation,
                     const EventArg& arg, std::size_t index) {
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) return false;
    const OperationInfo* op = type->FindOperation(operation);
    if (!op) return false;
    // The operation belongs to `type` or one of its bases; cast through the one that declares it.
    const TypeInfo* owner = type;
    // FindOperation returns an address inside the declaring type's list, so comparing addresses
    // finds that type. `invoke` gets a bare void*, which must point to the class the operation was
    // registered for.
    for (const TypeInfo* b = type; b; b = b->baseInfo)
        for (const OperationInfo& o : b->operations)
            if (&o == op) owner = b;
    for (auto& comp : object.Components()) {
        const TypeInfo* t = Registry::Get().TypeOf(*comp);
        if (!t || !t->IsA(*type)) continue;
        // Counts down over matching components only. With Door, Lamp, Door and index 1, the first
        // Door brings it to 0, the Lamp is passed over and the second Door gets the call.
        if (index > 0) {
            --index;
            continue;
        }
        void* target = owner->fromComponent ? owner->fromComponent(comp.get()) : nullptr;
        if (!target) return false;
        object.GetEngine().Guard(comp.get(), op->name.c_str(), [&] { op->invoke(target, arg); });
        return true;
    }
    return false;
}

void BoundCalls::Invoke(const EventArg& value) const {
    // Copied: a call may change the event it belongs to.
    auto snapshot = calls;
    for (const EventCall& call : snapshot) {
        GameObject* target = call.target.Get();
        if (!target) continue;
        // Refers into the snapshot or to the caller's value, both of which outlive the call even
        // if the event's own list changes.
        const EventArg& arg = call.dynamic ? value : call.argument;
        if (call.component == "GameObject") {
            // Without a bool nothing happens, so a dynamic call from an event that carries an int
            // leaves the object as it is.
            if (call.operation == "SetActive")
                if (auto* b = std::get_if<bool>(&arg)) target->SetActive(*b);
            continue;
        }
        // The result is dropped, so a call that finds no component does not keep the following
        // ones from running.
        InvokeOperation(*target, call.component, call.operation, arg, call.index);
    }
}

}  // namespace hr
