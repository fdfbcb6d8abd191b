// Writing objects back to content JSON, and copies made from that: references inside a copy point into
// the copy.
#include "engine/serial/Content.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/serial/ContentInternal.h"

namespace hr {

namespace fs = std::filesystem;

using namespace detail;

// Writes the form that BuildComponent reads. "enabled" appears just when false, and a component
// whose type is not registered yields its type name without fields.
nlohmann::json WriteComponent(const Component& component, WriteContext& ctx) {
    const TypeInfo* type = Registry::Get().TypeOf(component);
    nlohmann::json out = {{"type", component.TypeName()}};
    if (!component.Enabled()) out["enabled"] = false;
    if (!type) return out;
    std::vector<const TypeInfo*> chain;
    // Inserting at the front puts bases first, so a field redeclared in a derived type overwrites
    // the base value under the same name. That agrees with reading, where the derived field is
    // found first.
    for (const TypeInfo* t = type; t; t = t->baseInfo)
        chain.insert(chain.begin(), t);
    nlohmann::json fields = nlohmann::json::object();
    auto* mutableComponent = const_cast<Component*>(&component);  // fromComponent casts; writing reads only
    for (const TypeInfo* t : chain) {
        const void* object = t->fromComponent ? t->fromComponent(mutableComponent) : nullptr;
        if (!object) continue;
        for (const FieldInfo& f : t->fields)
            fields[f.name] = f.write(object, ctx);
    }
    out["fields"] = std::move(fields);
    return out;
}

// Leaves out the tag and layer when they have their defaults. No id is written, so a caller that
// wants to build from the result must add one to each node, as Instantiate does.
nlohmann::json WriteObjectTree(const GameObject& object, WriteContext& ctx, bool withChildren) {
    const Transform& xf = object.GetTransform();
    nlohmann::json out = {{"name", object.Name()}};
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) out["layer"] = object.Layer();
    out["active"] = object.ActiveSelf();
    out["transform"] = {{"position", Codec<glm::vec3>::Write(xf.LocalPosition(), ctx)},
                        {"rotation", Codec<glm::quat>::Write(xf.LocalRotation(), ctx)},
                        {"scale", Codec<glm::vec3>::Write(xf.LocalScale(), ctx)}};
    auto components = nlohmann::json::array();
    for (const auto& c : object.Components())
        components.push_back(WriteComponent(*c, ctx));
    out["components"] = std::move(components);
    if (withChildren && object.ChildCount() > 0) {
        auto children = nlohmann::json::array();
        for (const GameObject* child : object.Children())
            children.push_back(WriteObjectTree(*child, ctx));
        out["children"] = std::move(children);
    }
    return out;
}

// Copies by writing the subtree to JSON and building it again, so copies follow the same field
// rules as loaded content.
GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Engine& engine = original.GetEngine();
    // Ids for every object of the copied subtree; references to anything else go through a table of
    // the outside objects that only this copy hands its reader, so the copy's JSON names no live slots.
    std::map<const GameObject*, std::string> ids;
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Ids must be complete before writing starts, because a field may refer to an object
        // written later. The original gets c0; as the stack takes the last child first, childless
        // children A and B get c2 and c1.
        ids.emplace(o, fmt::format("c{}", ids.size()));
        for (const GameObject* c : o->Children())
            stack.push_back(c);
    }
    std::vector<Ref<GameObject>> outside;
    std::map<const GameObject*, std::size_t> outsideAt;
    WriteContext writer;
    writer.objectRef = [&](const GameObject* o) -> nlohmann::json {
        auto it = ids.find(o);
        if (it != ids.end()) return it->second;
        // emplace keeps an existing entry, so repeated references to one outside object share an
        // index: the first such object is {"outside": 0} wherever it is mentioned.
        auto [at, fresh] = outsideAt.emplace(o, outside.size());
        if (fresh) outside.emplace_back(const_cast<GameObject*>(o));
        return {{"outside", at->second}};
    };
    std::function<nlohmann::json(const GameObject&)> write = [&](const GameObject& o) {
        // Children are written by this lambda and not by WriteObjectTree, because each node needs
        // its id from the table.
        nlohmann::json node = WriteObjectTree(o, writer, false);
        node["id"] = ids[&o];
        if (o.ChildCount() > 0) {
            auto children = nlohmann::json::array();
            for (const GameObject* c : o.Children())
                children.push_back(write(*c));
            node["children"] = std::move(children);
        }
        for (const auto& c : o.Components())
            if (!Registry::Get().TypeOf(*c))
                Log::Warningf("copy of '{}': {} is not a registered type and is left out", o.Path(),
                              c->TypeName());
        // Build would report an unregistered type as an error, so those entries are dropped after
        // the warning above.
        auto kept = nlohmann::json::array();
        for (auto& c : node["components"])
            if (Registry::Get().Find(c["type"].get<std::string>())) kept.push_back(c);
        node["components"] = std::move(kept);
        return node;
    };
    nlohmann::json tree = write(original);
    std::vector<LoadIssue> issues;
    ReadContext ctx("copy of " + original.Path(), issues, &engine);
    // Must follow the write, which fills the table; the indices in the JSON refer to positions in
    // it.
    ctx.SetOutside(std::move(outside));
    Content* content = Content::Of(engine);
    // The builder needs a Content reference even if the engine has none. An empty one will do,
    // since the written tree contains no "prefab" key to look up.
    static const Content kNoContent = [] {
        std::vector<LoadIssue> ignored;
        return Content();
    }();
    ObjectBuilder builder(content ? *content : kNoContent, engine, ctx);
    GameObject* copy = builder.Build(tree, parent);
    ctx.RunFixups();
    // Unlike loading a scene, issues here are logged and the copy is kept; null is returned just
    // when no root was built.
    for (const LoadIssue& i : issues)
        Log::Errorf("{}: {}: {}", i.file, i.path, i.message);
    if (!copy) return nullptr;
    copy->SetName(original.Name() + "(Clone)");
    engine.Enter(*copy);
    return copy;
}

}  // namespace hr
