// Building objects from content JSON: scenes, prefab instances with their overrides, component settings.
#include "engine/serial/Content.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/serial/ContentInternal.h"

namespace hr {

namespace fs = std::filesystem;

namespace detail {

namespace {

// Counts prefabs placed inside prefabs. BuildInstance rejects depth 16, so depths 0 to 15 may each
// place one and a seventeenth level is an error.
constexpr int kMaxPrefabDepth = 16;
// Bounds on what one file may build, prefabs included, so that hostile content fails with a message
// instead of exhausting the stack or memory (the shipped content nests about 10 deep).
constexpr int kMaxObjectDepth = 64;
// Build makes objects while its counter is below this, so the 50000th object is built and the next
// one is refused.
constexpr std::size_t kMaxObjects = 50000;

// The registered type that declares `field`, searching `type` and its bases.
std::pair<const TypeInfo*, const FieldInfo*> FindFieldOwner(const TypeInfo& type, std::string_view field) {
    // The search goes from the derived type to its bases, so a field redeclared in a derived type
    // hides the base one. The declaring type is returned with the field because its fromComponent
    // yields the pointer that the field's read function expects.
    for (const TypeInfo* t = &type; t; t = t->baseInfo)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return {t, &f};
    return {nullptr, nullptr};
}

std::string KnownFields(const TypeInfo& type) {
    std::string out;
    for (const TypeInfo* t = &type; t; t = t->baseInfo)
        for (const FieldInfo& f : t->fields)
            out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "none" : out;
}

}  // namespace

// Turns one JSON node into a dormant object with its components and children, parents first. Most
// problems are reported and building goes on, so one pass collects as many messages as it can; a
// non-null result therefore doesn't mean the node was valid, and callers must look at the issues.
// Null means that no object was made for this node: it is not an object, a limit was reached or
// its prefab could not be placed.
GameObject* ObjectBuilder::Build(const nlohmann::json& node, GameObject* parent, int depth) {
    if (!node.is_object()) {
        ctx_.Error("expected an object");
        return nullptr;
    }
    // The depth starts at 0 for a root and grows by one per children list, so 64 levels are
    // allowed and the 65th is refused. The check comes before any object is created, which also
    // bounds the recursion.
    if (objectDepth_ >= kMaxObjectDepth) {
        ctx_.Error("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        return nullptr;
    }
    if (built_ >= kMaxObjects) {
        // The extra increment makes the message appear once: the first refused node sees exactly
        // 50000, later ones see 50001 or more and return silently.
        if (built_++ == kMaxObjects)
            ctx_.Error("more than " + std::to_string(kMaxObjects) +
                       " objects in one file (prefabs included)");
        return nullptr;
    }
    // Instances branch off before the counter goes up, because BuildInstance calls Build again
    // with the prefab's tree and that call counts the root. Counting here as well would charge
    // each instance twice.
    if (node.contains("prefab")) return BuildInstance(node, parent, depth);
    ++built_;
    static const std::set<std::string, std::less<>> kKeys = {"id",     "name",      "tag",        "layer",
                                                             "active", "transform", "components", "children"};
    for (auto& [key, value] : node.items())
        if (!kKeys.count(key)) {
            auto scope = ctx_.At(key);
            ctx_.Error("unknown key '" + key + "' of an object");
        }
    // A missing or empty id is reported but the object is still built, with an empty id that is
    // then not declared, so the same mistake does not also show up as a duplicate.
    std::string id;
    if (node.contains("id") && node["id"].is_string() && !node["id"].get<std::string>().empty()) {
        id = node["id"].get<std::string>();
    } else {
        auto scope = ctx_.At("id");
        ctx_.Error("every object needs a non-empty string \"id\"");
    }
    // The id serves as the name unless the node gives one.
    std::string name = id;
    if (node.contains("name")) {
        auto scope = ctx_.At("name");
        Codec<std::string>::Read(node["name"], name, ctx_);
    }
    // Dormant creation lets the whole tree be filled in and its references resolved before
    // anything enters the engine; callers do that later with Engine::Enter, or destroy the objects
    // if there were issues.
    GameObject* object = engine_.CreateObject(name, parent, /*dormant=*/true);
    if (!id.empty() && !ctx_.DeclareId(ctx_.Qualify(id), object)) {
        auto scope = ctx_.At("id");
        ctx_.Error("the id '" + id + "' is used twice in this file");
    }
    ApplyObjectKeys(node, *object);
    if (node.contains("components")) {
        auto scope = ctx_.At("components");
        const auto& list = node["components"];
        if (!list.is_array()) {
            ctx_.Error("expected a list of components");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto item = ctx_.At(i);
                BuildComponent(list[i], *object);
            }
        }
    }
    if (node.contains("children")) {
        auto scope = ctx_.At("children");
        const auto& list = node["children"];
        if (!list.is_array()) {
            ctx_.Error("expected a list of objects");
        } else {
            // Raised only around this list so that siblings share a level. It is a member and not
            // a parameter, so levels inside a placed prefab add to those of the object that holds
            // it.
            ++objectDepth_;
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto item = ctx_.At(i);
                Build(list[i], object, depth);
            }
            --objectDepth_;
        }
    }
    return object;
}

// Each value is read into a local that starts with the object's current setting (true for
// "active"), so a read that leaves the local alone writes back what was there. Absent keys are not
// touched.
void ObjectBuilder::ApplyObjectKeys(const nlohmann::json& node, GameObject& object) {
    if (node.contains("tag")) {
        auto scope = ctx_.At("tag");
        std::string tag = object.Tag();
        Codec<std::string>::Read(node["tag"], tag, ctx_);
        object.SetTag(tag);
    }
    if (node.contains("layer")) {
        auto scope = ctx_.At("layer");
        int layer = object.Layer();
        Codec<int>::Read(node["layer"], layer, ctx_);
        object.SetLayer(layer);
    }
    if (node.contains("active")) {
        auto scope = ctx_.At("active");
        bool active = true;
        Codec<bool>::Read(node["active"], active, ctx_);
        object.SetActive(active);  // dormant: only the flag changes
    }
    if (node.contains("transform")) {
        auto scope = ctx_.At("transform");
        const auto& t = node["transform"];
        if (!t.is_object()) return ctx_.Error("expected {\"position\", \"rotation\", \"scale\"}");
        Transform& xf = object.GetTransform();
        // Parts of the transform are independent: {"position": ...} alone leaves rotation and
        // scale as the new object has them.
        for (auto& [key, value] : t.items()) {
            auto at = ctx_.At(key);
            if (key == "position") {
                glm::vec3 p = xf.LocalPosition();
                Codec<glm::vec3>::Read(value, p, ctx_);
                xf.SetLocalPosition(p);
            } else if (key == "rotation") {
                glm::quat r = xf.LocalRotation();
                Codec<glm::quat>::Read(value, r, ctx_);
                xf.SetLocalRotation(r);
            } else if (key == "scale") {
                glm::vec3 s = xf.LocalScale();
                Codec<glm::vec3>::Read(value, s, ctx_);
                xf.SetLocalScale(s);
            } else {
                ctx_.Error("unknown key '" + key + "' of a transform (position, rotation, scale)");
            }
        }
    }
}

// Checks the type before creating anything, so an unknown or abstract type attaches no component.
// Unknown keys are reported but the component is still made, which lets its fields be checked in
// the same pass.
void ObjectBuilder::BuildComponent(const nlohmann::json& node, GameObject& object) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
        return ctx_.Error("a component needs a string \"type\"");
    std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || !type->isComponent || !type->createComponent) {
        auto scope = ctx_.At("type");
        return ctx_.Error("unknown component type '" + typeName + "'");
    }
    for (auto& [key, value] : node.items())
        if (key != "type" && key != "enabled" && key != "fields") {
            auto scope = ctx_.At(key);
            ctx_.Error("unknown key '" + key + "' of a component (type, enabled, fields)");
        }
    Component* component = object.Attach(type->createComponent(), type->hooks, type);
    if (node.contains("enabled")) {
        auto scope = ctx_.At("enabled");
        bool enabled = true;
        Codec<bool>::Read(node["enabled"], enabled, ctx_);
        component->SetEnabled(enabled);
    }
    if (node.contains("fields")) {
        auto scope = ctx_.At("fields");
        ReadComponentFields(*type, *component, node["fields"], ctx_);
    }
}

// Places a prefab by editing a private copy of its JSON and passing that to Build. The order
// matters: the cycle and depth checks come before the document is loaded, instance keys and
// overrides are merged before building, and the chain and the context's prefab scope are entered
// and left as a pair around the Build call.
GameObject* ObjectBuilder::BuildInstance(const nlohmann::json& node, GameObject* parent, int depth) {
    auto atPrefab = [&](const std::string& message) {
        auto scope = ctx_.At("prefab");
        ctx_.Error(message);
        return nullptr;
    };
    if (!node["prefab"].is_string() || node["prefab"].get<std::string>().empty())
        return atPrefab("expected the name of a prefab");
    std::string prefabName = node["prefab"].get<std::string>();
    std::string label = "prefabs/" + prefabName + ".json";
    // The chain holds prefabs still being built, so placing the same prefab twice side by side is
    // fine. The message starts at the first occurrence: with A, B, C open and B requested, it
    // reads "B -> C -> B".
    if (std::find(chain_.begin(), chain_.end(), prefabName) != chain_.end()) {
        std::string cycle;
        for (auto it = std::find(chain_.begin(), chain_.end(), prefabName); it != chain_.end(); ++it)
            cycle += *it + " -> ";
        return atPrefab("prefab '" + prefabName + "' contains itself (" + cycle + prefabName + ")");
    }
    if (depth >= kMaxPrefabDepth)
        return atPrefab("prefabs nest more than " + std::to_string(kMaxPrefabDepth) + " deep");
    // Collected apart from the context's issues, so that a broken prefab gives one message at the
    // place that uses it, quoting the first problem. An empty list on failure is taken to mean
    // that the prefab does not exist.
    std::vector<LoadIssue> prefabIssues;
    nlohmann::json tree;
    if (!content_.PrefabDocument(prefabName, tree, prefabIssues)) {
        if (prefabIssues.empty()) return atPrefab("there is no prefab '" + prefabName + "'");
        const LoadIssue& why = prefabIssues.front();
        return atPrefab("prefab '" + prefabName + "' cannot be used: " + why.file + ": " + why.path + ": " +
                        why.message);
    }
    std::string id;
    if (node.contains("id") && node["id"].is_string()) id = node["id"].get<std::string>();
    if (id.empty()) {
        auto scope = ctx_.At("id");
        ctx_.Error("a prefab instance needs a non-empty string \"id\"");
        return nullptr;
    }
    // Root keys of the instance override the prefab's root.
    for (auto& [key, value] : node.items()) {
        if (key == "prefab" || key == "id" || key == "overrides") continue;
        if (key == "components" || key == "children") {
            auto scope = ctx_.At(key);
            ctx_.Error("a prefab instance changes components through \"overrides\"");
            continue;
        }
        // Replaces the whole value, without merging: an instance "transform" with just a position
        // drops the rotation and scale written in the prefab's root. Unknown keys are copied too
        // and are reported when Build reads the tree.
        tree[key] = value;
    }
    if (node.contains("overrides")) ApplyOverrides(tree, node["overrides"]);
    // Build demands an id on every object, so a prefab root without one gets "root". It is
    // declared inside the prefab's scope, separately from the instance's own id.
    if (!tree.contains("id")) tree["id"] = "root";
    // Qualified before EnterPrefab, while the context is still in the scope of the file that
    // places the instance; the same string is declared after LeavePrefab.
    std::string qualifiedInstance = ctx_.Qualify(id);
    // A prefab read on its own (validated, or placed at run time) is its own file.
    std::string file =
        ctx_.File() == label ? label : label + " (placed at " + ctx_.File() + " " + ctx_.Path() + ")";
    ctx_.EnterPrefab(qualifiedInstance, std::move(file));
    chain_.push_back(prefabName);
    GameObject* root = Build(tree, parent, depth + 1);
    chain_.pop_back();
    ctx_.LeavePrefab();
    // The root is registered a second time under the instance's id, so that the surrounding file
    // can refer to it by the id written there.
    if (root && !ctx_.DeclareId(qualifiedInstance, root)) {
        auto scope = ctx_.At("id");
        ctx_.Error("the id '" + id + "' is used twice in this file");
    }
    // Without a name in the merged tree, Build has named the root after its id inside the prefab,
    // such as "root". The instance's id replaces that, so several instances can be told apart.
    if (root && !tree.contains("name")) root->SetName(id);
    return root;
}

// Patches the instance's copy of the prefab before it is built. For example {"door": {"layer": 2,
// "components": {"Mover": {"speed": 3, "enabled": false}}}} sets the layer of "door", writes speed
// into the fields of its Mover and puts enabled next to the type. A bad entry is reported and
// skipped while the others still apply. Values are not checked here; Build does that when it reads
// the patched tree.
void ObjectBuilder::ApplyOverrides(nlohmann::json& tree, const nlohmann::json& overrides) {
    auto scope = ctx_.At("overrides");
    if (!overrides.is_object()) return ctx_.Error("expected {\"childId\": {changes}}");
    for (auto& [target, patch] : overrides.items()) {
        auto at = ctx_.At(target);
        nlohmann::json* node = FindById(tree, target);
        if (!node) {
            ctx_.Error("the prefab has no object with id '" + target + "'");
            continue;
        }
        if (!patch.is_object()) {
            ctx_.Error("expected an object of changes");
            continue;
        }
        for (auto& [key, value] : patch.items()) {
            if (key != "components") {
                (*node)[key] = value;
                continue;
            }
            auto componentsScope = ctx_.At("components");
            if (!value.is_object()) {
                ctx_.Error("expected {\"Type\": {fields}}");
                continue;
            }
            for (auto& [type, fields] : value.items()) {
                auto typeScope = ctx_.At(type);
                nlohmann::json* component = nullptr;
                // Matches by type name and takes the first, so with two components of one type the
                // second cannot be reached. Components can be changed here but not added.
                if (node->contains("components") && (*node)["components"].is_array())
                    for (auto& c : (*node)["components"])
                        if (c.is_object() && c.contains("type") && c["type"] == type) {
                            component = &c;
                            break;
                        }
                if (!component) {
                    ctx_.Error("object '" + target + "' of the prefab has no " + type);
                    continue;
                }
                if (!fields.is_object()) {
                    ctx_.Error("expected {\"field\": value}");
                    continue;
                }
                // Indexing inserts a null when the component has no "fields", which the next line
                // turns into an empty object to write into.
                nlohmann::json& own = (*component)["fields"];
                if (own.is_null()) own = nlohmann::json::object();
                if (!own.is_object()) {
                    ctx_.Error("the prefab's " + type + " has no object of fields to change");
                    continue;
                }
                for (auto& [field, v] : fields.items()) {
                    if (field == "enabled")
                        (*component)["enabled"] = v;
                    else
                        own[field] = v;
                }
            }
        }
    }
}

// Depth-first with the node itself first, so the earliest match in document order wins. The
// pointer leads into the given tree, and edits through it change what gets built.
nlohmann::json* ObjectBuilder::FindById(nlohmann::json& node, const std::string& id) {
    if (!node.is_object()) return nullptr;
    if (node.contains("id") && node["id"] == id) return &node;
    if (node.contains("children") && node["children"].is_array())
        for (auto& child : node["children"])
            if (auto* found = FindById(child, id)) return found;
    return nullptr;
}

// Takes the context as a parameter and is static, so it works without a builder. Settings not
// listed keep the component's current values, and an unknown field is reported with the accepted
// names while the rest are still read.
void ObjectBuilder::ReadComponentFields(const TypeInfo& type, Component& component,
                                        const nlohmann::json& fields, ReadContext& ctx) {
    if (!fields.is_object()) return ctx.Error("expected an object of settings");
    for (auto& [key, value] : fields.items()) {
        auto scope = ctx.At(key);
        auto [owner, field] = FindFieldOwner(type, key);
        if (!field) {
            ctx.Error("unknown field '" + key + "' of " + type.name + " (its fields: " + KnownFields(type) +
                      ")");
            continue;
        }
        field->read(owner->fromComponent(&component), value, ctx);
        // Notes scene names as they are read, for callers of BuildScene that passed a list to
        // collect them.
        if (field->namesScene && value.is_string()) ctx.NoteSceneName(value.get<std::string>());
    }
}

}  // namespace detail

using namespace detail;

bool Content::BuildScene(Engine& engine, std::string_view name, std::string& error) {
    std::vector<LoadIssue> issues;
    bool ok = BuildScene(engine, name, issues);
    if (!ok) error = FormatIssues(issues);
    return ok;
}

bool Content::BuildScene(Engine& engine, std::string_view name, std::vector<LoadIssue>& issues,
                         std::vector<GameObject*>* roots) const {
    return BuildScene(engine, name, issues, roots, nullptr);
}

// All or nothing: on success the roots stay in the engine, dormant, and go to `roots` when given;
// on any issue the built objects are destroyed and `roots` is left as it was.
bool Content::BuildScene(Engine& engine, std::string_view name, std::vector<LoadIssue>& issues,
                         std::vector<GameObject*>* roots, std::vector<LoadIssue>* sceneNames) const {
    auto it = scenes_.find(name);
    std::string label = "scenes/" + std::string(name) + ".json";
    if (it == scenes_.end()) {
        issues.push_back({label, "/", "there is no such scene"});
        return false;
    }
    nlohmann::json doc;
    if (!ReadJsonFile(it->second, label, doc, issues)) return false;
    // The caller may pass a list that already holds issues from other scenes, so success is judged
    // by growth from here and not by emptiness.
    std::size_t before = issues.size();
    ReadContext ctx(label, issues, &engine);
    ctx.CollectSceneNames(sceneNames);
    std::vector<GameObject*> built;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        issues.push_back({label, "/", "a scene is {\"objects\": [...]}"});
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "objects") issues.push_back({label, "/" + key, "unknown key '" + key + "' of a scene"});
    ObjectBuilder builder(*this, engine, ctx);
    {
        auto scope = ctx.At("objects");
        const auto& objects = doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto item = ctx.At(i);
            if (GameObject* o = builder.Build(objects[i], nullptr)) built.push_back(o);
        }
    }
    // Runs once all objects exist, since a reference may name an object that comes later in the
    // file, and before the issue check so that anything it reports fails the scene.
    ctx.RunFixups();
    if (issues.size() != before) {
        for (GameObject* o : built)
            engine.DestroyImmediate(o);
        return false;
    }
    if (roots) *roots = built;
    return true;
}

GameObject* Content::InstantiatePrefab(Engine& engine, std::string_view name, GameObject* parent,
                                       std::string& error) {
    std::vector<LoadIssue> issues;
    ReadContext ctx("prefabs/" + std::string(name) + ".json", issues, &engine);
    ObjectBuilder builder(*this, engine, ctx);
    // Wraps the name in an instance node so that a prefab placed at run time passes through the
    // same checks as one in a scene. The id doubles as the object's name if the prefab has none.
    nlohmann::json instance = {{"prefab", std::string(name)}, {"id", std::string(name)}};
    GameObject* root = builder.Build(instance, parent);
    ctx.RunFixups();
    if (!issues.empty() || !root) {
        if (root) engine.DestroyImmediate(root);
        error =
            issues.empty() ? "prefab '" + std::string(name) + "' could not be placed" : FormatIssues(issues);
        return nullptr;
    }
    // Entered last, after references are resolved and the issues are known to be empty, so a
    // failed prefab is destroyed while still dormant.
    engine.Enter(*root);
    return root;
}

}  // namespace hr
