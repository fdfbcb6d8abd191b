#include "engine/serial/Content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace hr {

namespace fs = std::filesystem;

std::string FormatIssues(const std::vector<LoadIssue>& issues) {
    std::string out;
    for (const LoadIssue& i : issues) out += i.file + ": " + i.path + ": " + i.message + "\n";
    return out;
}

namespace {

constexpr int kMaxPrefabDepth = 16;

bool ReadJsonFile(const fs::path& file, const std::string& label, nlohmann::json& out, std::vector<LoadIssue>& issues) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        issues.push_back({label, "/", "cannot be read"});
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (out.is_discarded()) {
        // Parse once more with exceptions to get the position of the fault.
        std::string why = "not valid JSON";
        try {
            nlohmann::json strict = nlohmann::json::parse(buffer.str());
            (void)strict;
        } catch (const nlohmann::json::parse_error& e) {
            why = e.what();
        }
        issues.push_back({label, "/", why});
        return false;
    }
    return true;
}

// Prefabs by their path under the folder, without ".json": "Checkpoint", "levels/home/07".
std::map<std::string, fs::path, std::less<>> ListJsonTree(const fs::path& dir) {
    std::map<std::string, fs::path, std::less<>> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            fs::path relative = fs::relative(entry.path(), dir, ec);
            out.emplace(relative.replace_extension().generic_string(), entry.path());
        }
    return out;
}

std::map<std::string, fs::path, std::less<>> ListJson(const fs::path& dir) {
    std::map<std::string, fs::path, std::less<>> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.emplace(entry.path().stem().string(), entry.path());
    return out;
}

// The registered type that declares `field`, searching `type` and its bases.
std::pair<const TypeInfo*, const FieldInfo*> FindFieldOwner(const TypeInfo& type, std::string_view field) {
    for (const TypeInfo* t = &type; t; t = t->baseInfo)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return {t, &f};
    return {nullptr, nullptr};
}

std::string KnownFields(const TypeInfo& type) {
    std::string out;
    for (const TypeInfo* t = &type; t; t = t->baseInfo)
        for (const FieldInfo& f : t->fields) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "none" : out;
}

// Builds objects from content JSON into an engine, dormant; reports problems through the context.
class ObjectBuilder {
public:
    ObjectBuilder(const Content& content, Engine& engine, ReadContext& ctx)
        : content_(content), engine_(engine), ctx_(ctx) {}

    GameObject* Build(const nlohmann::json& node, GameObject* parent, int depth = 0) {
        if (!node.is_object()) {
            ctx_.Error("expected an object");
            return nullptr;
        }
        if (node.contains("prefab")) return BuildInstance(node, parent, depth);
        static const std::set<std::string, std::less<>> kKeys = {"id",        "name",       "tag",     "layer",
                                                                 "active",    "transform",  "components",
                                                                 "children"};
        for (auto& [key, value] : node.items())
            if (!kKeys.count(key)) {
                auto scope = ctx_.At(key);
                ctx_.Error("unknown key '" + key + "' of an object");
            }
        std::string id;
        if (node.contains("id") && node["id"].is_string() && !node["id"].get<std::string>().empty()) {
            id = node["id"].get<std::string>();
        } else {
            auto scope = ctx_.At("id");
            ctx_.Error("every object needs a non-empty string \"id\"");
        }
        std::string name = id;
        if (node.contains("name")) {
            auto scope = ctx_.At("name");
            Codec<std::string>::Read(node["name"], name, ctx_);
        }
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
                for (std::size_t i = 0; i < list.size(); ++i) {
                    auto item = ctx_.At(i);
                    Build(list[i], object, depth);
                }
            }
        }
        return object;
    }

private:
    void ApplyObjectKeys(const nlohmann::json& node, GameObject& object) {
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
            Transform& xf = object.transform();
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

    void BuildComponent(const nlohmann::json& node, GameObject& object) {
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

    GameObject* BuildInstance(const nlohmann::json& node, GameObject* parent, int depth) {
        auto prefabScope = ctx_.At("prefab");
        if (!node["prefab"].is_string()) {
            ctx_.Error("expected the name of a prefab");
            return nullptr;
        }
        std::string prefabName = node["prefab"].get<std::string>();
        if (depth >= kMaxPrefabDepth) {
            ctx_.Error("prefabs nest more than " + std::to_string(kMaxPrefabDepth) + " deep (does '" +
                       prefabName + "' contain itself?)");
            return nullptr;
        }
        std::vector<LoadIssue> prefabIssues;
        nlohmann::json tree;
        if (!content_.PrefabDocument(prefabName, tree, prefabIssues)) {
            ctx_.Error(prefabIssues.empty() ? "there is no prefab '" + prefabName + "'"
                                            : "prefab '" + prefabName + "' cannot be read: " + prefabIssues[0].message);
            return nullptr;
        }
        std::string id;
        if (node.contains("id") && node["id"].is_string()) id = node["id"].get<std::string>();
        if (id.empty()) {
            ctx_.Error("a prefab instance needs a non-empty string \"id\"");
            return nullptr;
        }
        // Root keys of the instance override the prefab's root.
        for (auto& [key, value] : node.items()) {
            if (key == "prefab" || key == "id" || key == "overrides") continue;
            if (key == "components" || key == "children") {
                ctx_.Error("a prefab instance changes components through \"overrides\"");
                continue;
            }
            tree[key] = value;
        }
        if (node.contains("overrides")) ApplyOverrides(tree, node["overrides"]);
        if (!tree.contains("id")) tree["id"] = "root";
        std::string rootId = tree["id"].is_string() ? tree["id"].get<std::string>() : "root";
        std::string qualifiedInstance = ctx_.Qualify(id);
        std::string outerFile = ctx_.File();
        std::string where = ctx_.Path();
        ctx_.EnterPrefab(qualifiedInstance);
        ctx_.SetFile("prefabs/" + prefabName + ".json (placed at " + outerFile + " " + where + ")");
        GameObject* root = Build(tree, parent, depth + 1);
        ctx_.SetFile(outerFile);
        ctx_.LeavePrefab();
        if (root && !ctx_.DeclareId(qualifiedInstance, root)) ctx_.Error("the id '" + id + "' is used twice in this file");
        if (root && !tree.contains("name")) root->SetName(id);
        (void)rootId;
        return root;
    }

    void ApplyOverrides(nlohmann::json& tree, const nlohmann::json& overrides) {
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
                    nlohmann::json* component = nullptr;
                    if (node->contains("components") && (*node)["components"].is_array())
                        for (auto& c : (*node)["components"])
                            if (c.is_object() && c.value("type", std::string()) == type) {
                                component = &c;
                                break;
                            }
                    if (!component) {
                        auto typeScope = ctx_.At(type);
                        ctx_.Error("object '" + target + "' of the prefab has no " + type);
                        continue;
                    }
                    if (!fields.is_object()) continue;
                    for (auto& [field, v] : fields.items()) {
                        if (field == "enabled") (*component)["enabled"] = v;
                        else (*component)["fields"][field] = v;
                    }
                }
            }
        }
    }

    static nlohmann::json* FindById(nlohmann::json& node, const std::string& id) {
        if (!node.is_object()) return nullptr;
        if (node.contains("id") && node["id"] == id) return &node;
        if (node.contains("children") && node["children"].is_array())
            for (auto& child : node["children"])
                if (auto* found = FindById(child, id)) return found;
        return nullptr;
    }

public:
    static void ReadComponentFields(const TypeInfo& type, Component& component, const nlohmann::json& fields,
                                    ReadContext& ctx) {
        if (!fields.is_object()) return ctx.Error("expected an object of settings");
        for (auto& [key, value] : fields.items()) {
            auto scope = ctx.At(key);
            auto [owner, field] = FindFieldOwner(type, key);
            if (!field) {
                ctx.Error("unknown field '" + key + "' of " + type.name + " (its fields: " + KnownFields(type) + ")");
                continue;
            }
            field->read(owner->fromComponent(&component), value, ctx);
        }
    }

private:
    const Content& content_;
    Engine& engine_;
    ReadContext& ctx_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Content> Content::Open(const fs::path& dir, std::vector<LoadIssue>& issues) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        issues.push_back({dir.string(), "/", "is not a content folder"});
        return nullptr;
    }
    auto content = std::unique_ptr<Content>(new Content());
    content->dir_ = dir;
    content->scenes_ = ListJson(dir / "scenes");
    content->prefabs_ = ListJsonTree(dir / "prefabs");
    fs::path project = dir / "project.json";
    if (fs::exists(project, ec)) {
        nlohmann::json doc;
        if (ReadJsonFile(project, "project.json", doc, issues)) {
            if (doc.is_object() && doc.contains("startScene") && doc["startScene"].is_string())
                content->startScene_ = doc["startScene"].get<std::string>();
            else
                issues.push_back({"project.json", "/startScene", "expected the name of the first scene"});
        }
    }
    if (content->startScene_.empty() && !content->scenes_.empty()) content->startScene_ = content->scenes_.begin()->first;
    if (!content->startScene_.empty() && !content->HasScene(content->startScene_))
        issues.push_back({"project.json", "/startScene", "there is no scene '" + content->startScene_ + "'"});
    return content;
}

Content* Content::Of(const Engine& engine) { return dynamic_cast<Content*>(engine.GetSceneSource()); }

Content& Content::Install(Engine& engine, std::unique_ptr<Content> content, std::vector<LoadIssue>& issues) {
    Content& ref = *content;
    ref.LoadAssets(engine, issues);
    engine.SetSceneSource(std::move(content));
    return ref;
}

std::vector<std::string> Content::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, path] : scenes_) out.push_back(name);
    return out;
}

std::vector<std::string> Content::PrefabNames() const {
    std::vector<std::string> out;
    for (auto& [name, path] : prefabs_) out.push_back(name);
    return out;
}

bool Content::HasScene(std::string_view name) const { return scenes_.count(name) > 0; }

bool Content::PrefabDocument(std::string_view name, nlohmann::json& out, std::vector<LoadIssue>& issues) const {
    auto cached = prefabCache_.find(name);
    if (cached != prefabCache_.end()) {
        out = cached->second;
        return true;
    }
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return false;
    nlohmann::json doc;
    if (!ReadJsonFile(it->second, "prefabs/" + std::string(name) + ".json", doc, issues)) return false;
    prefabCache_.emplace(std::string(name), doc);
    out = std::move(doc);
    return true;
}

bool Content::BuildScene(Engine& engine, std::string_view name, std::string& error) {
    std::vector<LoadIssue> issues;
    bool ok = BuildScene(engine, name, issues);
    if (!ok) error = FormatIssues(issues);
    return ok;
}

bool Content::BuildScene(Engine& engine, std::string_view name, std::vector<LoadIssue>& issues,
                         std::vector<GameObject*>* roots) const {
    auto it = scenes_.find(name);
    std::string label = "scenes/" + std::string(name) + ".json";
    if (it == scenes_.end()) {
        issues.push_back({label, "/", "there is no such scene"});
        return false;
    }
    nlohmann::json doc;
    if (!ReadJsonFile(it->second, label, doc, issues)) return false;
    std::size_t before = issues.size();
    ReadContext ctx(label, issues, &engine);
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
    ctx.RunFixups();
    if (issues.size() != before) {
        for (GameObject* o : built) engine.DestroyImmediate(o);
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
    nlohmann::json instance = {{"prefab", std::string(name)}, {"id", std::string(name)}};
    GameObject* root = builder.Build(instance, parent);
    ctx.RunFixups();
    if (!issues.empty() || !root) {
        if (root) engine.DestroyImmediate(root);
        error = issues.empty() ? "prefab '" + std::string(name) + "' could not be placed" : FormatIssues(issues);
        return nullptr;
    }
    engine.Enter(*root);
    return root;
}

std::vector<Resource> Content::LoadResources(std::string_view path) const {
    std::vector<Resource> out;
    fs::path dir = dir_ / "resources" / fs::path(std::string(path));
    std::vector<LoadIssue> issues;
    for (auto& [stem, file] : ListJson(dir)) {
        std::string label = "resources/" + std::string(path) + "/" + file.filename().string();
        nlohmann::json doc;
        if (ReadJsonFile(file, label, doc, issues)) out.push_back({label, std::move(doc)});
    }
    for (const LoadIssue& i : issues) Log::Errorf("{}: {}: {}", i.file, i.path, i.message);
    return out;
}

bool Content::IsResourceOfType(const Resource& resource, std::string_view typeName) const {
    return resource.document.is_object() && resource.document.contains("type") &&
           resource.document["type"] == std::string(typeName);
}

bool Content::ReadResourceInto(const Resource& resource, const TypeInfo& type, void* out,
                               std::vector<LoadIssue>& issues) const {
    if (!IsResourceOfType(resource, type.name)) {
        issues.push_back({resource.file, "/type", "expected a resource of type " + type.name});
        return false;
    }
    std::size_t before = issues.size();
    ReadContext ctx(resource.file, issues, Engine::Current());
    for (auto& [key, value] : resource.document.items())
        if (key != "type" && key != "fields") issues.push_back({resource.file, "/" + key, "unknown key '" + key + "'"});
    if (resource.document.contains("fields")) {
        auto scope = ctx.At("fields");
        ReadRecord(type, out, resource.document["fields"], ctx);
    }
    ctx.RunFixups();
    return issues.size() == before;
}

void Content::LoadAssets(Engine& engine, std::vector<LoadIssue>& issues) const {
    AssetDatabase& db = AssetDatabase::Of(engine);
    auto files = ListJson(dir_ / "assets");
    // Textures first: sprites and materials may name them.
    std::vector<std::pair<std::string, nlohmann::json>> docs;
    for (auto& [stem, file] : files) {
        std::string label = "assets/" + file.filename().string();
        nlohmann::json doc;
        if (!ReadJsonFile(file, label, doc, issues)) continue;
        if (!doc.is_object()) {
            issues.push_back({label, "/", "expected {\"sprites\", \"textures\", \"clips\", \"materials\"}"});
            continue;
        }
        docs.emplace_back(label, std::move(doc));
    }
    auto named = [&](const std::string& label, const nlohmann::json& doc, const char* key,
                     const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& add) {
        if (!doc.contains(key)) return;
        if (!doc[key].is_array()) return issues.push_back({label, std::string("/") + key, "expected a list"});
        for (std::size_t i = 0; i < doc[key].size(); ++i) {
            const auto& item = doc[key][i];
            std::string at = std::string("/") + key + "/" + std::to_string(i);
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                issues.push_back({label, at, "expected an object with a string \"name\""});
                continue;
            }
            add(item["name"].get<std::string>(), item, at);
        }
    };
    for (auto& [label, doc] : docs) {
        for (auto& [key, value] : doc.items())
            if (key != "sprites" && key != "textures" && key != "clips" && key != "materials")
                issues.push_back({label, "/" + key, "unknown kind of asset '" + key + "'"});
        named(label, doc, "textures", [&](const std::string& name, const nlohmann::json&, const std::string&) {
            db.AddTexture(name);
        });
    }
    for (auto& [label, doc] : docs) {
        named(label, doc, "sprites", [&](const std::string& name, const nlohmann::json& item, const std::string&) {
            db.AddSprite(name, item.value("texture", name));
        });
        named(label, doc, "clips", [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
            if (!item.contains("length") || !item["length"].is_number() || item["length"].get<float>() < 0)
                return issues.push_back({label, at + "/length", "expected the clip's length in seconds"});
            db.AddClip(name, item["length"].get<float>());
        });
        named(label, doc, "materials", [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
            Material* m = db.AddMaterial(name);
            if (!item.contains("properties")) return;
            if (!item["properties"].is_object()) return issues.push_back({label, at + "/properties", "expected an object"});
            for (auto& [prop, v] : item["properties"].items()) {
                if (v.is_string()) {
                    const Texture* t = db.FindTexture(v.get<std::string>());
                    if (!t) issues.push_back({label, at + "/properties/" + prop, "there is no texture '" + v.get<std::string>() + "'"});
                    else m->SetTexture(prop, t);
                } else if (v.is_number()) {
                    m->properties.insert_or_assign(prop, MaterialValue(v.get<float>()));
                } else if (v.is_array() && (v.size() == 4 || v.size() == 3)) {
                    glm::vec4 c(1.0f);
                    for (std::size_t k = 0; k < v.size(); ++k) c[static_cast<int>(k)] = v[k].is_number() ? v[k].get<float>() : 1.0f;
                    m->SetColor(prop, c);
                } else {
                    issues.push_back({label, at + "/properties/" + prop, "expected a texture name, a number or a colour"});
                }
            }
        });
    }
}

namespace {
void CollectStrings(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const auto& item : j) CollectStrings(item, out);
}
}  // namespace

namespace {
std::vector<SceneCheck>& CheckList() {
    static std::vector<SceneCheck> checks;
    return checks;
}
}  // namespace

void SceneChecks::Register(SceneCheck check) {
    CheckList().push_back(std::move(check));
}

const std::vector<SceneCheck>& SceneChecks::All() {
    return CheckList();
}

std::vector<LoadIssue> Content::Validate(Engine& engine, std::vector<LoadIssue>* warnings) const {
    std::vector<LoadIssue> issues;
    std::vector<LoadIssue> ignoredWarnings;
    for (auto& [name, path] : scenes_) {
        std::vector<GameObject*> roots;
        if (!BuildScene(engine, name, issues, &roots)) continue;
        SceneCheckContext check{*this, engine, "scenes/" + name + ".json", roots, issues,
                                warnings ? *warnings : ignoredWarnings};
        for (const SceneCheck& c : SceneChecks::All()) c(check);
        for (GameObject* o : roots) engine.DestroyImmediate(o);
    }
    for (auto& [name, path] : prefabs_) {
        ReadContext ctx("prefabs/" + name + ".json", issues, &engine);
        ctx.SetOuterRefsUnchecked(true);
        ObjectBuilder builder(*this, engine, ctx);
        nlohmann::json instance = {{"prefab", name}, {"id", name}};
        GameObject* root = builder.Build(instance, nullptr);
        ctx.RunFixups();
        if (root) engine.DestroyImmediate(root);
    }
    // Resources: each document read as the registered record type it declares.
    std::set<std::string> globalStrings;
    std::error_code ec;
    fs::path resources = dir_ / "resources";
    if (fs::is_directory(resources, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(resources, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string label = "resources/" + fs::relative(entry.path(), resources).generic_string();
            nlohmann::json doc;
            if (!ReadJsonFile(entry.path(), label, doc, issues)) continue;
            CollectStrings(doc, globalStrings);
            const TypeInfo* type = doc.is_object() && doc.contains("type") && doc["type"].is_string()
                                       ? Registry::Get().Find(doc["type"].get<std::string>())
                                       : nullptr;
            if (!type || type->isComponent || !type->createRecord) {
                issues.push_back({label, "/type", "expected the name of a registered record type"});
                continue;
            }
            std::shared_ptr<void> scratch = type->createRecord();
            ReadResourceInto(Resource{label, doc}, *type, scratch.get(), issues);
        }
    }
    // Reachability: a scene is reachable when the start scene, a resource, a prefab or a reachable
    // scene names it in a string.
    std::map<std::string, std::set<std::string>> sceneStrings;
    for (auto& [name, path] : scenes_) {
        nlohmann::json doc;
        std::vector<LoadIssue> ignored;
        if (ReadJsonFile(path, name, doc, ignored)) CollectStrings(doc, sceneStrings[name]);
    }
    for (auto& [name, path] : prefabs_) {
        nlohmann::json doc;
        std::vector<LoadIssue> ignored;
        if (PrefabDocument(name, doc, ignored)) CollectStrings(doc, globalStrings);
    }
    std::set<std::string> reached;
    std::vector<std::string> frontier;
    auto reach = [&](const std::string& scene) {
        if (HasScene(scene) && reached.insert(scene).second) frontier.push_back(scene);
    };
    if (!startScene_.empty()) reach(startScene_);
    for (const std::string& s : globalStrings) reach(s);
    while (!frontier.empty()) {
        std::string scene = frontier.back();
        frontier.pop_back();
        for (const std::string& s : sceneStrings[scene]) reach(s);
    }
    for (auto& [name, path] : scenes_)
        if (!reached.count(name))
            issues.push_back({"scenes/" + name + ".json", "/",
                              "scene '" + name + "' is unreachable: neither the start scene '" + startScene_ +
                                  "' nor anything it leads to names it"});
    return issues;
}

// ---------------------------------------------------------------------------------------------
// Writing and copying

nlohmann::json WriteComponent(const Component& component, WriteContext& ctx) {
    const TypeInfo* type = Registry::Get().TypeOf(component);
    nlohmann::json out = {{"type", component.TypeName()}};
    if (!component.Enabled()) out["enabled"] = false;
    if (!type) return out;
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = type; t; t = t->baseInfo) chain.insert(chain.begin(), t);
    nlohmann::json fields = nlohmann::json::object();
    auto* mutableComponent = const_cast<Component*>(&component);  // fromComponent casts; writing reads only
    for (const TypeInfo* t : chain) {
        const void* object = t->fromComponent ? t->fromComponent(mutableComponent) : nullptr;
        if (!object) continue;
        for (const FieldInfo& f : t->fields) fields[f.name] = f.write(object, ctx);
    }
    out["fields"] = std::move(fields);
    return out;
}

nlohmann::json WriteObjectTree(const GameObject& object, WriteContext& ctx, bool withChildren) {
    const Transform& xf = object.transform();
    nlohmann::json out = {{"name", object.Name()}};
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    out["active"] = object.ActiveSelf();
    out["transform"] = {{"position", Codec<glm::vec3>::Write(xf.LocalPosition(), ctx)},
                        {"rotation", Codec<glm::quat>::Write(xf.LocalRotation(), ctx)},
                        {"scale", Codec<glm::vec3>::Write(xf.LocalScale(), ctx)}};
    auto components = nlohmann::json::array();
    for (const auto& c : object.Components()) components.push_back(WriteComponent(*c, ctx));
    out["components"] = std::move(components);
    if (withChildren && object.ChildCount() > 0) {
        auto children = nlohmann::json::array();
        for (const GameObject* child : object.Children()) children.push_back(WriteObjectTree(*child, ctx));
        out["children"] = std::move(children);
    }
    return out;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& engine = original.engine();
    // Ids for every object of the copied subtree; references to anything else stay live.
    std::map<const GameObject*, std::string> ids;
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        ids.emplace(o, fmt::format("c{}", ids.size()));
        for (const GameObject* c : o->Children()) stack.push_back(c);
    }
    WriteContext writer;
    writer.objectRef = [&](const GameObject* o) -> nlohmann::json {
        auto it = ids.find(o);
        if (it != ids.end()) return it->second;
        return {{"live", {o->Slot(), o->Serial()}}};
    };
    std::function<nlohmann::json(const GameObject&)> write = [&](const GameObject& o) {
        nlohmann::json node = WriteObjectTree(o, writer, false);
        node["id"] = ids[&o];
        if (o.ChildCount() > 0) {
            auto children = nlohmann::json::array();
            for (const GameObject* c : o.Children()) children.push_back(write(*c));
            node["children"] = std::move(children);
        }
        for (const auto& c : o.Components())
            if (!Registry::Get().TypeOf(*c))
                Log::Warningf("copy of '{}': {} is not a registered type and is left out", o.Path(), c->TypeName());
        auto kept = nlohmann::json::array();
        for (auto& c : node["components"])
            if (Registry::Get().Find(c["type"].get<std::string>())) kept.push_back(c);
        node["components"] = std::move(kept);
        return node;
    };
    nlohmann::json tree = write(original);
    std::vector<LoadIssue> issues;
    ReadContext ctx("copy of " + original.Path(), issues, &engine);
    Content* content = Content::Of(engine);
    static const Content kNoContent = [] {
        std::vector<LoadIssue> ignored;
        return Content();
    }();
    ObjectBuilder builder(content ? *content : kNoContent, engine, ctx);
    GameObject* copy = builder.Build(tree, parent);
    ctx.RunFixups();
    for (const LoadIssue& i : issues) Log::Errorf("{}: {}: {}", i.file, i.path, i.message);
    if (!copy) return nullptr;
    copy->SetName(original.Name() + "(Clone)");
    engine.Enter(*copy);
    return copy;
}

}  // namespace hr
