// Validating content: every scene and prefab built and thrown away, the checks a game registers, the
// resources read as their record types and the scenes nothing loads.
#include "engine/serial/Content.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/serial/ContentInternal.h"

namespace hr {

namespace fs = std::filesystem;

using namespace detail;

namespace {
// Every string of a document, keys aside; parsed documents nest at most kMaxJsonDepth deep.
void CollectStrings(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string())
        out.insert(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const auto& item : j)
            CollectStrings(item, out);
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
    std::vector<LoadIssue>& notes = warnings ? *warnings : ignoredWarnings;
    // An empty or unrelated folder is not content that happens to hold nothing.
    if (!hasProject_)
        issues.push_back({"project.json", "/", "is missing: a content folder names its start scene there"});
    if (scenes_.empty()) issues.push_back({"scenes", "/", "there is no scene in the content folder"});
    // A type refused at start-up leaves content naming it bound to another type.
    for (const std::string& refusal : Registry::Get().Refused())
        issues.push_back({"(types)", "/", refusal});
    std::vector<LoadIssue> sceneNames;  // {file, path, name} of every field that names a scene
    for (auto& [name, path] : scenes_) {
        std::vector<GameObject*> roots;
        if (!BuildScene(engine, name, issues, &roots, &sceneNames)) continue;
        SceneCheckContext check{*this, engine, "scenes/" + name + ".json", roots, issues, notes};
        for (const SceneCheck& c : SceneChecks::All())
            c(check);
        for (GameObject* o : roots)
            engine.DestroyImmediate(o);
    }
    for (auto& [name, path] : prefabs_) {
        nlohmann::json doc;
        if (!PrefabDocument(name, doc, issues)) continue;  // its own problems, not a placement's
        ReadContext ctx("prefabs/" + name + ".json", issues, &engine);
        ctx.SetOuterRefsUnchecked(true);
        ctx.CollectSceneNames(&sceneNames);
        ObjectBuilder builder(*this, engine, ctx);
        nlohmann::json instance = {{"prefab", name}, {"id", name}};
        GameObject* root = builder.Build(instance, nullptr);
        ctx.RunFixups();
        if (root) engine.DestroyImmediate(root);
    }
    // Resources: each document read as the registered record type it declares.
    std::set<std::string> globalStrings;
    for (auto& [relative, file] : ListJsonTree(dir_ / "resources", "resources", &issues)) {
        std::string label = "resources/" + relative + ".json";
        nlohmann::json doc;
        if (!ReadJsonFile(file, label, doc, issues)) continue;
        CollectStrings(doc, globalStrings);
        const TypeInfo* type = doc.is_object() && doc.contains("type") && doc["type"].is_string()
                                   ? Registry::Get().Find(doc["type"].get<std::string>())
                                   : nullptr;
        if (!type || type->isComponent || !type->createRecord) {
            issues.push_back({label, "/type", "expected the name of a registered record type"});
            continue;
        }
        std::shared_ptr<void> scratch = type->createRecord();
        ReadResourceInto(Resource{label, doc}, *type, scratch.get(), issues, &sceneNames);
    }
    // Scene names are checked once, where they are written (a prefab placed twice names it once).
    std::set<std::pair<std::string, std::string>> seen;
    for (const LoadIssue& named : sceneNames)
        if (!named.message.empty() && !HasScene(named.message) && seen.emplace(named.file, named.path).second)
            issues.push_back({named.file, named.path, "there is no scene '" + named.message + "'"});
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
    for (const std::string& s : globalStrings)
        reach(s);
    while (!frontier.empty()) {
        std::string scene = frontier.back();
        frontier.pop_back();
        for (const std::string& s : sceneStrings[scene])
            reach(s);
    }
    for (auto& [name, path] : scenes_)
        if (!reached.count(name))
            notes.push_back({"scenes/" + name + ".json", "/",
                             "scene '" + name + "' is unreachable: neither the start scene '" + startScene_ +
                                 "' nor anything it leads to names it"});
    return issues;
}

}  // namespace hr
