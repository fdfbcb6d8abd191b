/*
 * Turns the live state of an engine into JSON and writes it to a file. DumpState fills one section
 * after another and calls DumpObject for each root. DumpObject gets the content form from
 * WriteObjectTree, and Annotate then walks the live objects and that JSON side by side to add what
 * only exists at run time. DumpText serializes the result for WriteDump, and nothing is kept
 * between calls.
 */
#include "engine/serial/Dump.h"

#include <fstream>
#include <system_error>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"

namespace hr {

// Climbs from the object to its root, putting each name in front of the path so far. Under "Room",
// the second of two children named "Crate" gives "Room/Crate[1]", and the first gives
// "Room/Crate".
std::string ObjectPath(const GameObject& object) {
    std::string path;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        std::vector<GameObject*> siblings = o->Parent() ? o->Parent()->Children() : o->GetEngine().Roots();
        int index = 0;
        for (const GameObject* s : siblings) {
            // Stopping at the object itself counts only the equal names before it, so later
            // siblings don't change its path.
            if (s == o) break;
            if (s->Name() == o->Name()) ++index;
        }
        std::string part = index > 0 ? o->Name() + "[" + std::to_string(index) + "]" : o->Name();
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

namespace {

WriteContext PathWriter() {
    WriteContext ctx;
    ctx.objectRef = [](const GameObject* o) -> nlohmann::json { return ObjectPath(*o); };
    ctx.describeMaterials = true;
    return ctx;
}

// Adds what the content form leaves out: enabled flags, runtime state, world placement.
void Annotate(const GameObject& object, nlohmann::json& node, bool withChildren) {
    const Transform& xf = object.GetTransform();
    glm::vec3 world = xf.Position();
    node["transform"]["worldPosition"] = {world.x, world.y, world.z};
    if (object.IsDestroyed()) node["destroyed"] = true;
    auto& components = node["components"];
    const auto& live = object.Components();
    // Entry i of the JSON is taken to describe live component i, so WriteObjectTree must write
    // components in the order of Components(). Both sizes bound the loop, and a missing
    // "components" key reads as null with size 0.
    for (std::size_t i = 0; i < live.size() && i < components.size(); ++i) {
        const Component& c = *live[i];
        components[i]["enabled"] = c.Enabled();
        nlohmann::json runtime = nlohmann::json::object();
        try {
            c.DumpRuntime(runtime);
        } catch (const std::exception& e) {
            // A throwing component costs only its own section: what it wrote before the throw
            // stays, the message joins it and the dump goes on.
            runtime["error"] = e.what();
        }
        if (!runtime.empty()) components[i]["runtime"] = std::move(runtime);
    }
    // Tested before the lookup below, since operator[] would add a null "children" to a node
    // without one.
    if (!withChildren || !node.contains("children")) return;
    auto& children = node["children"];
    for (std::size_t i = 0; i < object.Children().size() && i < children.size(); ++i)
        Annotate(*object.Children()[i], children[i], true);
}

nlohmann::json StoreValueJson(const StoreValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

nlohmann::json DumpTime(const Time& t) {
    return {{"timeScale", t.timeScale},
            {"deltaTime", t.deltaTime},
            {"unscaledDeltaTime", t.unscaledDeltaTime},
            {"time", t.time},
            {"realtime", t.realtime},
            {"frameCount", t.frameCount},
            {"fixedDeltaTime", t.fixedDeltaTime}};
}

nlohmann::json DumpObject(const GameObject& object, bool withChildren) {
    WriteContext ctx = PathWriter();
    nlohmann::json node = WriteObjectTree(object, ctx, withChildren);
    Annotate(object, node, withChildren);
    // Only a root is marked; a child whose Persistent() is true gets no key.
    if (!object.Parent() && object.Persistent()) node["persistent"] = true;
    return node;
}

nlohmann::json DumpState(const Engine& engine) {
    nlohmann::json out;
    out["scene"] = engine.SceneName();
    out["time"] = DumpTime(engine.time);
    out["routines"] = engine.RoutineCount();
    auto objects = nlohmann::json::array();
    for (const GameObject* root : engine.Roots())
        objects.push_back(DumpObject(*root));
    out["objects"] = std::move(objects);
    nlohmann::json store = nlohmann::json::object();
    if (engine.HasStore())
        for (const StoreEntry& e : engine.Store().Entries())
            store[e.key] = StoreValueJson(e.value);
    out["store"] = std::move(store);
    auto log = nlohmann::json::array();
    for (const LogEntry& e : Log::Entries())
        log.push_back(
            {{"level", ToString(e.level)}, {"text", e.text}, {"frame", e.frame}, {"shown", e.shown}});
    out["log"] = std::move(log);
    if (Log::Dropped() > 0) out["logDropped"] = Log::Dropped();
    if (Log::FaultCount() > 0) {
        auto faults = nlohmann::json::array();
        for (const LogFault& f : Log::Faults())
            faults.push_back({{"text", f.text},
                              {"count", f.count},
                              {"firstFrame", f.firstFrame},
                              {"lastFrame", f.lastFrame}});
        out["faults"] = std::move(faults);
    }
    nlohmann::json modules = nlohmann::json::object();
    // Modules are all handed the same object, so each needs keys of its own.
    for (const auto& m : engine.Modules())
        m->Dump(modules);
    out["modules"] = std::move(modules);
    return out;
}

std::string DumpText(const Engine& engine) {
    // Invalid UTF-8 in a text must not abort the dump: it is replaced, not thrown on.
    return DumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteDump(const Engine& engine, const std::filesystem::path& file, std::string& error) {
    // A failure to create the folder is not reported here; opening the file then fails and gives
    // the error.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps "\n" as one byte on every platform, so equal dumps are equal files.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the dump to " + file.string();
        return false;
    }
    out << DumpText(engine);
    // Closing flushes the buffered text, so a full disk may show only now; the stream is therefore
    // tested after it.
    out.close();
    if (!out) {
        error = "writing the dump to " + file.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace hr
