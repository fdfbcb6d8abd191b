// Names the field behind a missing reference in fault reports: the registry knows every component's
// fields, so the reference's address is looked up in the failing component first, then in every other
// component of the engine (a reference reached through another component, a singleton's field).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

// The field of `component` (with "[i]" for a list element) that holds `address`.
std::optional<std::string> FieldAt(const Component& component, const void* address) {
    auto* mutableComponent = const_cast<Component*>(&component);  // fromComponent casts; nothing is written
    for (const TypeInfo* t = Registry::Get().TypeOf(component); t; t = t->baseInfo) {
        const void* object = t->fromComponent ? t->fromComponent(mutableComponent) : nullptr;
        if (!object) continue;
        for (const FieldInfo& f : t->fields)
            if (f.locate)
                if (std::optional<std::string> at = f.locate(object, address)) return f.name + *at;
    }
    return std::nullopt;
}

struct Holder {
    const Component* component = nullptr;
    std::string field;
};

std::optional<Holder> FindHolder(const Engine& engine, const Component* skip, const void* address) {
    std::vector<GameObject*> roots = engine.Roots();
    std::vector<const GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->Components())
            if (c.get() != skip)
                if (std::optional<std::string> field = FieldAt(*c, address)) return Holder{c.get(), *field};
        for (const GameObject* child : o->Children())
            stack.push_back(child);
    }
    return std::nullopt;
}

std::string DescribeMissing(const Component* failing, const MissingReference& missing) {
    const std::string target = RegisteredName(std::type_index(missing.Target()));
    const void* address = missing.Reference();
    if (failing)
        if (std::optional<std::string> field = FieldAt(*failing, address))
            return fmt::format("its {} reference '{}' is missing (never set, or destroyed)", target, *field);
    if (const Engine* engine = Engine::Current())
        if (std::optional<Holder> holder = FindHolder(*engine, failing, address))
            return fmt::format("the {} reference '{}' of {} on '{}' is missing (never set, or destroyed)",
                               target, holder->field, holder->component->TypeName(),
                               holder->component->GetGameObject().Path());
    return fmt::format("a {} reference is missing (never set, or destroyed)", target);
}

const bool kInstalled = (detail::SetReferenceDescriber(&DescribeMissing), true);

}  // namespace
}  // namespace hr
