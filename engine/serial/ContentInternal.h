// What the content's own sources share and nobody else includes: reading and listing JSON files, and
// the builder that turns content JSON into dormant objects.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/Content.h"

namespace hr::detail {

// How deep lists and objects may nest in a content file (the shipped content needs about 15).
inline constexpr int kMaxJsonDepth = 128;

// Parses content JSON; false with an issue under `label` when it is not JSON or nests too deep.
bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& out,
               std::vector<LoadIssue>& issues);
// Reads a JSON file; false with an issue under `label` when it is not a readable regular file of
// bounded size, is not JSON or nests too deep.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::vector<LoadIssue>& issues);
// The .json entries directly in `dir`, by stem; a folder that cannot be listed goes to `issues`
// under `label` when given.
std::map<std::string, std::filesystem::path, std::less<>> ListJson(const std::filesystem::path& dir,
                                                                   const std::string& label = {},
                                                                   std::vector<LoadIssue>* issues = nullptr);
// Prefabs by their path under the folder, without ".json": "Checkpoint", "levels/home/07".
std::map<std::string, std::filesystem::path, std::less<>> ListJsonTree(
    const std::filesystem::path& dir, const std::string& label = {},
    std::vector<LoadIssue>* issues = nullptr);

// Builds objects from content JSON into an engine, dormant; reports problems through the context.
class ObjectBuilder {
public:
    ObjectBuilder(const Content& content, Engine& engine, ReadContext& ctx)
        : content_(content), engine_(engine), ctx_(ctx) {}

    GameObject* Build(const nlohmann::json& node, GameObject* parent, int depth = 0);

private:
    void ApplyObjectKeys(const nlohmann::json& node, GameObject& object);

    void BuildComponent(const nlohmann::json& node, GameObject& object);

    GameObject* BuildInstance(const nlohmann::json& node, GameObject* parent, int depth);

    void ApplyOverrides(nlohmann::json& tree, const nlohmann::json& overrides);

    static nlohmann::json* FindById(nlohmann::json& node, const std::string& id);

public:
    static void ReadComponentFields(const TypeInfo& type, Component& component, const nlohmann::json& fields,
                                    ReadContext& ctx);

private:
    const Content& content_;
    Engine& engine_;
    ReadContext& ctx_;
    std::vector<std::string> chain_;  // the prefabs being placed, outermost first
    int objectDepth_ = 0;             // children levels entered, across prefabs
    std::size_t built_ = 0;           // objects made so far
};

}  // namespace hr::detail
