#include "engine/serial/Content.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/ContentInternal.h"

namespace hr {

namespace fs = std::filesystem;

namespace detail {

bool ReadJsonFile(const fs::path& file, const std::string& label, nlohmann::json& out,
                  std::vector<LoadIssue>& issues) {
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

}  // namespace detail

using namespace detail;

std::string FormatIssues(const std::vector<LoadIssue>& issues) {
    std::string out;
    for (const LoadIssue& i : issues)
        out += i.file + ": " + i.path + ": " + i.message + "\n";
    return out;
}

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
    if (content->startScene_.empty() && !content->scenes_.empty())
        content->startScene_ = content->scenes_.begin()->first;
    if (!content->startScene_.empty() && !content->HasScene(content->startScene_))
        issues.push_back({"project.json", "/startScene", "there is no scene '" + content->startScene_ + "'"});
    return content;
}

Content* Content::Of(const Engine& engine) {
    return dynamic_cast<Content*>(engine.GetSceneSource());
}

Content& Content::Install(Engine& engine, std::unique_ptr<Content> content, std::vector<LoadIssue>& issues) {
    Content& ref = *content;
    ref.LoadAssets(engine, issues);
    engine.SetSceneSource(std::move(content));
    return ref;
}

std::vector<std::string> Content::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, path] : scenes_)
        out.push_back(name);
    return out;
}

std::vector<std::string> Content::PrefabNames() const {
    std::vector<std::string> out;
    for (auto& [name, path] : prefabs_)
        out.push_back(name);
    return out;
}

bool Content::HasScene(std::string_view name) const {
    return scenes_.count(name) > 0;
}

bool Content::PrefabDocument(std::string_view name, nlohmann::json& out,
                             std::vector<LoadIssue>& issues) const {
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

std::vector<Resource> Content::LoadResources(std::string_view path) const {
    std::vector<Resource> out;
    fs::path dir = dir_ / "resources" / fs::path(std::string(path));
    std::vector<LoadIssue> issues;
    for (auto& [stem, file] : ListJson(dir)) {
        std::string label = "resources/" + std::string(path) + "/" + file.filename().string();
        nlohmann::json doc;
        if (ReadJsonFile(file, label, doc, issues)) out.push_back({label, std::move(doc)});
    }
    for (const LoadIssue& i : issues)
        Log::Errorf("{}: {}: {}", i.file, i.path, i.message);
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
        if (key != "type" && key != "fields")
            issues.push_back({resource.file, "/" + key, "unknown key '" + key + "'"});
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
    auto named =
        [&](const std::string& label, const nlohmann::json& doc, const char* key,
            const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& add) {
            if (!doc.contains(key)) return;
            if (!doc[key].is_array())
                return issues.push_back({label, std::string("/") + key, "expected a list"});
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
        named(
            label, doc, "textures",
            [&](const std::string& name, const nlohmann::json&, const std::string&) { db.AddTexture(name); });
    }
    for (auto& [label, doc] : docs) {
        named(label, doc, "sprites",
              [&](const std::string& name, const nlohmann::json& item, const std::string&) {
                  db.AddSprite(name, item.value("texture", name));
              });
        named(
            label, doc, "clips",
            [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
                if (!item.contains("length") || !item["length"].is_number() ||
                    item["length"].get<float>() < 0)
                    return issues.push_back({label, at + "/length", "expected the clip's length in seconds"});
                db.AddClip(name, item["length"].get<float>());
            });
        named(label, doc, "materials",
              [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
                  Material* m = db.AddMaterial(name);
                  if (!item.contains("properties")) return;
                  if (!item["properties"].is_object())
                      return issues.push_back({label, at + "/properties", "expected an object"});
                  for (auto& [prop, v] : item["properties"].items()) {
                      if (v.is_string()) {
                          const Texture* t = db.FindTexture(v.get<std::string>());
                          if (!t)
                              issues.push_back({label, at + "/properties/" + prop,
                                                "there is no texture '" + v.get<std::string>() + "'"});
                          else
                              m->SetTexture(prop, t);
                      } else if (v.is_number()) {
                          m->properties.insert_or_assign(prop, MaterialValue(v.get<float>()));
                      } else if (v.is_array() && (v.size() == 4 || v.size() == 3)) {
                          glm::vec4 c(1.0f);
                          for (std::size_t k = 0; k < v.size(); ++k)
                              c[static_cast<int>(k)] = v[k].is_number() ? v[k].get<float>() : 1.0f;
                          m->SetColor(prop, c);
                      } else {
                          issues.push_back({label, at + "/properties/" + prop,
                                            "expected a texture name, a number or a colour"});
                      }
                  }
              });
    }
}

}  // namespace hr
