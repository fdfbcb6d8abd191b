/*
 * Turns a content folder into the names, documents and assets that the engine works from. Text
 * read from a file passes through a depth check and then the parser, and a problem becomes a
 * LoadIssue rather than an exception. Opening a folder reads only project.json and lists the scene
 * and prefab files; a prefab's document is parsed when first asked for and then kept in a cache.
 * Installing fills the engine's asset table first and then hands the content over as the scene
 * source. Listings are sorted maps from name to path, so results and messages come in name order,
 * whatever order the file system gives.
 */
#include "engine/serial/Content.h"

#include <algorithm>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/serial/ContentInternal.h"

namespace hr {

namespace fs = std::filesystem;

namespace detail {

namespace {

// Where the text opens more lists and objects than kMaxJsonDepth at once: the line, or 0 when it does
// not. Checked before parsing, so that nothing downstream (copies, dumps, the builder) recurses deeper.
std::size_t LineTooDeep(std::string_view text) {
    // A stray closer can take this below zero; that does not matter, because the parser stops with
    // an error at that same closer.
    int depth = 0;
    bool inString = false;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. A backslash at the
            // very end moves i past the size, which the loop condition handles.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 128, the 128th open bracket passes and the 129th returns its line.
            if (++depth > kMaxJsonDepth) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string Reason(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test. A
    // message without the closing "] " is kept whole.
    if (what.rfind("[json.exception.", 0) == 0)
        if (std::size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    return std::string(what);
}

}  // namespace

bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& out,
               std::vector<LoadIssue>& issues) {
    // Lines count from 1, so 0 is free to mean "not too deep". On this failure `out` is left as it
    // was, while a failed parse sets it to null.
    if (std::size_t line = LineTooDeep(text)) {
        issues.push_back({label, "/",
                          "lists and objects nest more than " + std::to_string(kMaxJsonDepth) +
                              " deep (at line " + std::to_string(line) + ")"});
        return false;
    }
    // No callback and no exceptions: a fault gives a discarded value instead of a throw.
    out = nlohmann::json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    // Parse once more with exceptions to get the position of the fault (or the number that overflows).
    std::string why = "not valid JSON";
    try {
        nlohmann::json strict = nlohmann::json::parse(text);
        (void)strict;
    } catch (const nlohmann::json::exception& e) {
        why = Reason(e);
    }
    // Replaces the discarded value, so that the caller is left holding an ordinary JSON null.
    out = nullptr;
    issues.push_back({label, "/", why});
    return false;
}

// Failures to read and failures to parse both end up in `issues` under the same label, so callers
// need only check the result.
bool ReadJsonFile(const fs::path& file, const std::string& label, nlohmann::json& out,
                  std::vector<LoadIssue>& issues) {
    std::string text, error;
    if (!ReadRegularFile(file, text, error)) {
        issues.push_back({label, "/", error});
        return false;
    }
    return ParseJson(text, label, out, issues);
}

namespace {

// Lists the .json entries of `dir` (of its whole tree when `recursive`), whatever they are: one that
// is not a readable file is reported when it is read, never skipped. A folder that cannot be listed
// is reported under `label`.
std::map<std::string, fs::path, std::less<>> ListJsonEntries(const fs::path& dir, const std::string& label,
                                                             bool recursive, std::vector<LoadIssue>* issues) {
    std::map<std::string, fs::path, std::less<>> out;
    std::error_code ec;
    // is_directory follows links and symlink_status does not. A plain file or a link to nothing is
    // therefore reported, while a folder that is simply absent gives an empty list without an
    // issue.
    if (!fs::is_directory(dir, ec)) {
        if (fs::exists(fs::symlink_status(dir, ec)) && issues)
            issues->push_back({label, "/", "is not a folder"});
        return out;
    }
    auto add = [&](const fs::path& path) {
        // The comparison is case-sensitive, so "A.JSON" is left out.
        if (path.extension() != ".json") return;
        // Lexically: a link is named by where it is, not by where it points.
        fs::path relative = path.lexically_relative(dir);
        if (relative.empty()) relative = path.filename();
        // The key is the path below `dir` without its last extension and with forward slashes on
        // every platform: "prefabs/levels/home/07.json" listed from "prefabs" becomes
        // "levels/home/07".
        out.emplace(relative.replace_extension().generic_string(), path);
    };
    // The same walk over either kind of iterator; a failure, opening or stepping, is reported once.
    auto walk = [&](auto it) {
        // The stepping form that takes an error code is used because ++ would throw. On an error
        // the loop stops, and the entries found so far are kept.
        for (decltype(it) end; !ec && it != end; it.increment(ec))
            add(it->path());
        if (ec && issues) issues->push_back({label, "/", "cannot be listed: " + ec.message()});
    };
    // `ec` is set while the iterator is built, before walk looks at it, which is how a failed
    // opening is noticed. The recursive iterator does not enter linked sub-folders unless told to.
    if (recursive)
        walk(fs::recursive_directory_iterator(dir, ec));
    else
        walk(fs::directory_iterator(dir, ec));
    return out;
}

}  // namespace

std::map<std::string, fs::path, std::less<>> ListJsonTree(const fs::path& dir, const std::string& label,
                                                          std::vector<LoadIssue>* issues) {
    return ListJsonEntries(dir, label, true, issues);
}

std::map<std::string, fs::path, std::less<>> ListJson(const fs::path& dir, const std::string& label,
                                                      std::vector<LoadIssue>* issues) {
    return ListJsonEntries(dir, label, false, issues);
}

}  // namespace detail

using namespace detail;

// Gives one line for each issue, such as "project.json: /startScene: expected the name of the
// first scene"; an empty list gives an empty string.
std::string FormatIssues(const std::vector<LoadIssue>& issues) {
    std::string out;
    for (const LoadIssue& i : issues)
        out += i.file + ": " + i.path + ": " + i.message + "\n";
    return out;
}

// Only a `dir` that is not a folder gives null. Every later problem is added to `issues` and the
// content is still returned, so a caller has to look at both.
std::unique_ptr<Content> Content::Open(const fs::path& dir, std::vector<LoadIssue>& issues) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        issues.push_back({dir.string(), "/", "is not a content folder"});
        return nullptr;
    }
    auto content = std::unique_ptr<Content>(new Content());
    content->dir_ = dir;
    // Scenes are listed flat and prefabs as a tree, so only prefab names can contain slashes.
    content->scenes_ = ListJson(dir / "scenes", "scenes", &issues);
    content->prefabs_ = ListJsonTree(dir / "prefabs", "prefabs", &issues);
    fs::path project = dir / "project.json";
    // A link to nothing is still there to be reported; only a missing file means "no project".
    content->hasProject_ = fs::symlink_status(project, ec).type() != fs::file_type::not_found;
    if (content->hasProject_) {
        nlohmann::json doc;
        if (ReadJsonFile(project, "project.json", doc, issues)) {
            // The order of the tests matters: [] on a JSON value that is not an object throws, and
            // on a missing key it would insert a null.
            if (doc.is_object() && doc.contains("startScene") && doc["startScene"].is_string() &&
                !doc["startScene"].get<std::string>().empty())
                content->startScene_ = doc["startScene"].get<std::string>();
            else
                issues.push_back({"project.json", "/startScene", "expected the name of the first scene"});
        }
    }
    // Covers both a missing project.json and one without a usable start scene. The first name in
    // sorted order is taken: "Game" before "Menu".
    if (content->startScene_.empty() && !content->scenes_.empty())
        content->startScene_ = content->scenes_.begin()->first;
    // Can only fail for a name that came from project.json, since the fallback is taken from
    // scenes_ itself. The name is kept even when it is reported.
    if (!content->startScene_.empty() && !content->HasScene(content->startScene_))
        issues.push_back({"project.json", "/startScene", "there is no scene '" + content->startScene_ + "'"});
    return content;
}

// Gives null both when the engine has no scene source and when its source is of another class.
Content* Content::Of(const Engine& engine) {
    return dynamic_cast<Content*>(engine.GetSceneSource());
}

// `content` must not be null, so a null from Open has to be dealt with before this call. Asset
// problems are added to `issues` but do not stop the installation.
Content& Content::Install(Engine& engine, std::unique_ptr<Content> content, std::vector<LoadIssue>& issues) {
    // Taken before the move, which empties the pointer but leaves the object where it is.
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

// The map's transparent comparison lets a string_view be looked up without building a string.
bool Content::HasScene(std::string_view name) const {
    return scenes_.count(name) > 0;
}

// Only documents that load are cached, so a broken prefab is read and reported again on each call.
// An unknown name returns false without adding an issue.
bool Content::PrefabDocument(std::string_view name, nlohmann::json& out,
                             std::vector<LoadIssue>& issues) const {
    auto cached = prefabCache_.find(name);
    if (cached != prefabCache_.end()) {
        // A copy, so changes the caller makes to `out` do not reach the cache.
        out = cached->second;
        return true;
    }
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) return false;
    nlohmann::json doc;
    std::string label = "prefabs/" + std::string(name) + ".json";
    if (!ReadJsonFile(it->second, label, doc, issues)) return false;
    // An empty object is refused as well as a value of another kind.
    if (!doc.is_object() || doc.empty()) {
        issues.push_back(
            {label, "/", "a prefab file holds one object ({\"id\", \"name\", \"components\", ...})"});
        return false;
    }
    // The cache takes its copy first, because the next line moves the document away.
    prefabCache_.emplace(std::string(name), doc);
    out = std::move(doc);
    return true;
}

// There is no issue list to hand back, so problems are logged here. A file that fails is left out
// and the others are still returned.
std::vector<Resource> Content::LoadResources(std::string_view path) const {
    std::vector<Resource> out;
    fs::path dir = dir_ / "resources" / fs::path(std::string(path));
    std::vector<LoadIssue> issues;
    std::string folder = "resources/" + std::string(path);
    // Only this folder is listed; documents in a sub-folder need a call with that sub-folder's
    // path.
    for (auto& [stem, file] : ListJson(dir, folder, &issues)) {
        std::string label = folder + "/" + file.filename().string();
        nlohmann::json doc;
        if (ReadJsonFile(file, label, doc, issues)) out.push_back({label, std::move(doc)});
    }
    for (const LoadIssue& i : issues)
        Log::Errorf("{}: {}: {}", i.file, i.path, i.message);
    return out;
}

// A document that is not an object, has no "type" or has one that is not a string is simply not of
// the type; nothing is reported.
bool Content::IsResourceOfType(const Resource& resource, std::string_view typeName) const {
    return resource.document.is_object() && resource.document.contains("type") &&
           resource.document["type"] == std::string(typeName);
}

bool Content::ReadResourceInto(const Resource& resource, const TypeInfo& type, void* out,
                               std::vector<LoadIssue>& issues, std::vector<LoadIssue>* sceneNames) const {
    if (!IsResourceOfType(resource, type.name)) {
        issues.push_back({resource.file, "/type", "expected a resource of type " + type.name});
        return false;
    }
    // `issues` may already hold problems from elsewhere, so success means that none were added
    // here: 3 before and 3 after is true. After a false result `out` may be partly filled, as
    // nothing here undoes what was written.
    std::size_t before = issues.size();
    ReadContext ctx(resource.file, issues, Engine::Current());
    ctx.CollectSceneNames(sceneNames);
    for (auto& [key, value] : resource.document.items())
        if (key != "type" && key != "fields")
            issues.push_back({resource.file, "/" + key, "unknown key '" + key + "'"});
    // "fields" may be absent; `out` then keeps the values it came with and that is no problem.
    if (resource.document.contains("fields")) {
        auto scope = ctx.At("fields");
        ReadRecord(type, out, resource.document["fields"], ctx);
    }
    // Runs after the whole record is read and before the issues are counted, so a problem added at
    // this point also makes the result false.
    ctx.RunFixups();
    return issues.size() == before;
}

// Works in two passes over the parsed documents. A faulty file or entry is reported and passed
// over, and the rest still reaches the asset table.
void Content::LoadAssets(Engine& engine, std::vector<LoadIssue>& issues) const {
    AssetDatabase& db = AssetDatabase::Of(engine);
    auto files = ListJson(dir_ / "assets", "assets", &issues);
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
    // Each name once per kind of asset, across every file: a second one would silently replace the first.
    std::map<std::string, std::string> firstOf;  // "kind/name" -> where it was named first
    // Walks the list under `key` and calls `add` for each entry that has a name not yet taken. A
    // missing key is allowed, as a file need not hold every kind.
    auto named =
        [&](const std::string& label, const nlohmann::json& doc, const char* key,
            const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& add) {
            if (!doc.contains(key)) return;
            if (!doc[key].is_array())
                return issues.push_back({label, std::string("/") + key, "expected a list"});
            for (std::size_t i = 0; i < doc[key].size(); ++i) {
                const auto& item = doc[key][i];
                // The entry's JSON path, counted from 0: the third sprite is "/sprites/2".
                std::string at = std::string("/") + key + "/" + std::to_string(i);
                if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                    issues.push_back({label, at, "expected an object with a string \"name\""});
                    continue;
                }
                std::string name = item["name"].get<std::string>();
                // The kind is part of the key, so a sprite and a texture may both be called
                // "hero". Files come in name order, so the first file keeps a disputed name. A
                // name stays taken even when `add` then rejects its entry.
                auto [first, fresh] = firstOf.emplace(std::string(key) + "/" + name, label + " " + at);
                if (!fresh) {
                    issues.push_back({label, at + "/name",
                                      "the name '" + name + "' is already taken in " + key + " (at " +
                                          first->second + ")"});
                    continue;
                }
                add(name, item, at);
            }
        };
    // First pass: unknown keys and the textures of every file, so that a material can name a
    // texture from a file later in the order.
    for (auto& entry : docs) {
        const std::string& label = entry.first;  // named, not bound: the lambdas below capture it
        const nlohmann::json& doc = entry.second;
        for (auto& [key, value] : doc.items())
            if (key != "sprites" && key != "textures" && key != "clips" && key != "materials")
                issues.push_back({label, "/" + key, "unknown kind of asset '" + key + "'"});
        named(
            label, doc, "textures",
            [&](const std::string& name, const nlohmann::json&, const std::string&) { db.AddTexture(name); });
    }
    for (auto& entry : docs) {
        const std::string& label = entry.first;  // named, not bound: the lambdas below capture it
        const nlohmann::json& doc = entry.second;
        named(label, doc, "sprites",
              [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
                  // Without a "texture" key a sprite uses the texture of its own name: {"name":
                  // "hero"} gives sprite "hero" on texture "hero".
                  std::string texture = name;
                  if (item.contains("texture")) {
                      if (!item["texture"].is_string())
                          return issues.push_back({label, at + "/texture", "expected the name of a texture"});
                      texture = item["texture"].get<std::string>();
                  }
                  db.AddSprite(name, texture);
              });
        named(
            label, doc, "clips",
            [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
                float length = 0;
                // A length of 0 is accepted; a missing, non-numeric or negative one is reported
                // and the clip is not added.
                if (!item.contains("length") || !ToFloat(item["length"], length) || length < 0)
                    return issues.push_back({label, at + "/length", "expected the clip's length in seconds"});
                db.AddClip(name, length);
            });
        named(label, doc, "materials",
              [&](const std::string& name, const nlohmann::json& item, const std::string& at) {
                  // The material is added before its properties are looked at, so it exists even
                  // when some are faulty, and it keeps those that were good.
                  Material* m = db.AddMaterial(name);
                  if (!item.contains("properties")) return;
                  if (!item["properties"].is_object())
                      return issues.push_back({label, at + "/properties", "expected an object"});
                  for (auto& [prop, v] : item["properties"].items()) {
                      std::string where = at + "/properties/" + prop;
                      float number = 0;
                      // Starts at all ones so that a colour of three numbers is opaque: [1, 0, 0]
                      // becomes (1, 0, 0, 1).
                      glm::vec4 colour(1.0f);
                      if (v.is_string()) {
                          const Texture* t = db.FindTexture(v.get<std::string>());
                          if (!t)
                              issues.push_back(
                                  {label, where, "there is no texture '" + v.get<std::string>() + "'"});
                          else
                              m->SetTexture(prop, t);
                      } else if (ToFloat(v, number)) {
                          m->properties.insert_or_assign(prop, MaterialValue(number));
                      } else if (v.is_array() && (v.size() == 4 || v.size() == 3) &&
                                 std::all_of(v.begin(), v.end(), [](const nlohmann::json& k) {
                                     // A scratch value: this pass only tests that every element
                                     // converts, so a list with one bad element sets no colour at
                                     // all.
                                     float f = 0;
                                     return ToFloat(k, f);
                                 })) {
                          for (std::size_t k = 0; k < v.size(); ++k)
                              ToFloat(v[k], colour[static_cast<int>(k)]);
                          m->SetColor(prop, colour);
                      } else {
                          issues.push_back({label, where, "expected a texture name, a number or a colour"});
                      }
                  }
              });
    }
}

}  // namespace hr
