// The content folder: scenes, prefabs, assets and resources of the shipped game (or a test fixture).
//
//   content/project.json        {"startScene": "Splash"}
//   content/assets/*.json       {"sprites": [...], "textures": [...], "clips": [{"name", "length"}],
//   "materials": [...]} content/scenes/NAME.json    {"objects": [ object... ]} content/prefabs/NAME.json one
//   object (with children); in sub-folders the name is the path
//                               without ".json" ("levels/home/07")
//   content/resources/PATH/*.json   {"type": "RegisteredRecord", "fields": {...}}, found by resource path
//
// An object: {"id", "name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
// "components": [{"type", "enabled", "fields": {...}}], "children": [...]}; a prefab instance:
// {"prefab": "NAME", "id", ...object keys that override the prefab root..., "overrides": {"childId":
// {"active": false, "components": {"Text": {"text": "50"}}}}}. Ids are unique in their file; inside an
// instance the prefab's ids become "instanceId/childId". A reference names an object id; one to a
// component names the object's only component of the field's type, or {"object": "id", "index": i}
// for the i-th of several (an event call says "index" beside "component"). Loading never trusts a
// file: any problem is reported with file and JSON path, and the scene is not loaded. Files are read
// only when they are regular files of at most 8 MiB nesting at most 128 deep.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/serial/Codec.h"
#include "engine/serial/Registry.h"

namespace hr {

std::string FormatIssues(const std::vector<LoadIssue>& issues);

class Content;

// What a game checks in its own content beyond the file format (a scene's list that must match a
// configuration, placeholders to list): run by the validator on every scene it builds, with the
// scene's (dormant) roots. Problems go to `issues` and fail validation; `warnings` are listed only.
struct SceneCheckContext {
    const Content& content;
    Engine& engine;
    std::string file;  // "scenes/NAME.json"
    const std::vector<GameObject*>& roots;
    std::vector<LoadIssue>& issues;
    std::vector<LoadIssue>& warnings;
};
using SceneCheck = std::function<void(SceneCheckContext& check)>;

class SceneChecks {
public:
    static void Register(SceneCheck check);
    static const std::vector<SceneCheck>& All();
};

// A static registration object adds a check when the program starts.
struct SceneCheckRegistration {
    explicit SceneCheckRegistration(SceneCheck check) { SceneChecks::Register(std::move(check)); }
};

struct Resource {
    std::string file;  // path relative to the content folder, for messages
    nlohmann::json document;
};

class Content : public SceneSource {
public:
    Content() = default;  // an empty content; Open reads a folder
    // Reads the folder's index (project, assets, scene and prefab names). Problems go to `issues`;
    // null only when the folder itself cannot be read.
    static std::unique_ptr<Content> Open(const std::filesystem::path& dir, std::vector<LoadIssue>& issues);
    // The content the engine loads its scenes from, or null.
    static Content* Of(const Engine& engine);

    const std::filesystem::path& Dir() const { return dir_; }
    const std::string& StartScene() const { return startScene_; }
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> PrefabNames() const;

    bool HasScene(std::string_view name) const override;
    bool BuildScene(Engine& engine, std::string_view name, std::string& error) override;
    // Builds a scene (dormant) and reports every problem; used by BuildScene and the validator.
    bool BuildScene(Engine& engine, std::string_view name, std::vector<LoadIssue>& issues,
                    std::vector<GameObject*>* roots = nullptr) const;
    // The JSON of a prefab (parsed once); false when there is none, it cannot be read or it is not one
    // object (the problem goes to `issues`).
    bool PrefabDocument(std::string_view name, nlohmann::json& out, std::vector<LoadIssue>& issues) const;

    // Places a prefab under `parent` (a root when null), entered into the lifecycle at once.
    GameObject* InstantiatePrefab(Engine& engine, std::string_view name, GameObject* parent,
                                  std::string& error);

    // Every JSON document under resources/<path>/, in file-name order (empty when there is none).
    std::vector<Resource> LoadResources(std::string_view path) const;
    // Reads a resource document of registered record type T ({"type": "T", "fields": {...}}).
    // False when the document is of another type or has problems (reported in `issues`).
    template <class T>
    bool ReadResource(const Resource& resource, T& out, std::vector<LoadIssue>& issues) const {
        const TypeInfo* type = Registry::Get().Of<T>();
        return type && ReadResourceInto(resource, *type, &out, issues);
    }
    bool IsResourceOfType(const Resource& resource, std::string_view typeName) const;

    // Every problem of the content: a folder without project.json or scenes, each scene and prefab
    // built and discarded, each resource read as its declared type, scene names (fields marked
    // NamesScene) that name no scene, and what the registered scene checks find. Warnings go to
    // `warnings` when given: scenes that nothing reachable from the start scene names, and the
    // checks' own.
    std::vector<LoadIssue> Validate(Engine& engine, std::vector<LoadIssue>* warnings = nullptr) const;

    // Puts the assets of the folder into the engine's asset table (done by Install).
    void LoadAssets(Engine& engine, std::vector<LoadIssue>& issues) const;
    // Makes this content the engine's scene source and loads its assets; returns the content.
    static Content& Install(Engine& engine, std::unique_ptr<Content> content, std::vector<LoadIssue>& issues);

private:
    bool BuildScene(Engine& engine, std::string_view name, std::vector<LoadIssue>& issues,
                    std::vector<GameObject*>* roots, std::vector<LoadIssue>* sceneNames) const;
    bool ReadResourceInto(const Resource& resource, const TypeInfo& type, void* out,
                          std::vector<LoadIssue>& issues, std::vector<LoadIssue>* sceneNames = nullptr) const;

    std::filesystem::path dir_;
    std::string startScene_;
    bool hasProject_ = false;  // project.json is there (readable or not)
    std::map<std::string, std::filesystem::path, std::less<>> scenes_;
    std::map<std::string, std::filesystem::path, std::less<>> prefabs_;
    mutable std::map<std::string, nlohmann::json, std::less<>> prefabCache_;
};

// Copies an object with its components and children; references inside the copy point into the copy,
// references to anything outside stay as they were. The copy is placed under `parent` (a root when
// null) and entered at once.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// An object as content JSON (the file format), references written through `ctx`.
nlohmann::json WriteObjectTree(const GameObject& object, WriteContext& ctx, bool withChildren = true);
nlohmann::json WriteComponent(const Component& component, WriteContext& ctx);

}  // namespace hr
