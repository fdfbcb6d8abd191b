/*
 * Finds which registered component types the content uses and which of a namespace's types it does
 * not. Scenes are built in the engine and their live objects inspected, while prefabs are read as
 * JSON, so those that no scene places count too. Both paths add type names to one set, which the
 * second function compares with the registry.
 */
#include "engine/serial/ContentUsage.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

// Components without a registered type are skipped, as the registry has no name to compare them
// with.
void CollectObject(const GameObject& object, std::set<std::string>& used) {
    for (const auto& component : object.Components())
        if (const TypeInfo* type = Registry::Get().TypeOf(*component)) used.insert(type->name);
    for (const GameObject* child : object.Children())
        CollectObject(*child, used);
}

// Component entries of a prefab document: {"components": [{"type": NAME, ...}]} at any depth (override
// blocks name components that their prefab already has, so they add nothing).
void CollectDocument(const nlohmann::json& node, std::set<std::string>& used) {
    if (node.is_object()) {
        if (auto it = node.find("components"); it != node.end() && it->is_array())
            for (const auto& entry : *it)
                if (entry.is_object())
                    if (auto type = entry.find("type"); type != entry.end() && type->is_string())
                        used.insert(type->get<std::string>());
        for (const auto& [key, value] : node.items())
            CollectDocument(value, used);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectDocument(value, used);
    }
}

}  // namespace

// A scene or prefab that fails leaves its issues in the list and adds no names, so check `issues`
// before trusting that a type is unused. Each scene's roots are destroyed before the next scene is
// built.
std::set<std::string> ComponentTypesUsed(const Content& content, Engine& engine,
                                         std::vector<LoadIssue>& issues) {
    std::set<std::string> used;
    for (const std::string& scene : content.SceneNames()) {
        std::vector<GameObject*> roots;
        if (!content.BuildScene(engine, scene, issues, &roots)) continue;
        for (GameObject* root : roots) {
            CollectObject(*root, used);
            engine.DestroyImmediate(root);
        }
    }
    for (const std::string& prefab : content.PrefabNames()) {
        nlohmann::json document;
        if (content.PrefabDocument(prefab, document, issues)) CollectDocument(document, used);
    }
    return used;
}

std::vector<std::string> UnusedComponentTypes(const std::set<std::string>& used,
                                              const std::string& cppNamespace) {
    const std::string prefix = cppNamespace + "::";
    std::vector<std::string> unused;
    for (const TypeInfo* type : Registry::Get().All()) {
        // Abstract bases cannot be placed, so they are never reported.
        if (!type->isComponent || !type->createComponent || used.contains(type->name)) continue;
        // Accepts names that start with the prefix. The "::" keeps similar namespaces apart:
        // "game" matches game::Door but not gameplay::Door.
        if (detail::DemangledName(type->type.name()).rfind(prefix, 0) != 0) continue;
        unused.push_back(type->name);
    }
    std::sort(unused.begin(), unused.end());
    return unused;
}

}  // namespace hr
