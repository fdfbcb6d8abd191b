// The script's `call PATH TYPE.OPERATION [ARG]`: runs an operation registered for a component type on
// the object's first component of that type (or of a type derived from it), as a scene-bound event call
// would, so a script can reach what no button offers. GameObject.SetActive works on the object itself.
// ARG is read as the operation takes it: a whole number, a number, true|false, a text, or an object
// path. The call fails when the operation fails (the engine caught a fault in it).
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "apps/runner/ScriptInternal.h"
#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

// Converts the script's word to the type the operation declares; word is null when none was
// written. A case that cannot read the text breaks out to the shared message at the end, and out
// is set only on success with an argument.
bool ReadArgument(Engine& engine, ArgKind kind, const ScriptWord* word, EventArg& out, std::string& error) {
    if (kind == ArgKind::None) {
        if (word) error = "it takes no argument";
        return !word;
    }
    if (!word) {
        error = fmt::format("it takes an argument ({})", ToString(kind));
        return false;
    }
    const std::string& text = word->text;
    switch (kind) {
        case ArgKind::Int: {
            int n = 0;
            // The whole text must be an int. Trailing characters, a leading '+' and values out of
            // range, such as 2147483648, are refused.
            auto r = std::from_chars(text.data(), text.data() + text.size(), n);
            if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) break;
            out = n;
            return true;
        }
        case ArgKind::Float: {
            double x = 0;
            // The bound lies just under the largest float, about 3.4028e38. Converting a double
            // beyond the float range is undefined, so the test comes before the cast.
            if (!detail::ParseDouble(text, x) || std::fabs(x) > 3.4e38) break;
            out = static_cast<float>(x);
            return true;
        }
        case ArgKind::Bool:
            if (text != "true" && text != "false") break;
            out = text == "true";
            return true;
        case ArgKind::String:
            out = text;
            return true;
        case ArgKind::Object: {
            GameObject* o = engine.Find(text);
            if (!o || o->IsDestroyed()) {
                error = "there is no object '" + text + "' for the argument";
                return false;
            }
            out = Ref<GameObject>(o);
            return true;
        }
        // Already answered at the top; listed to keep the switch complete.
        case ArgKind::None:
            break;
    }
    error = fmt::format("it takes {}, not '{}'", ToString(kind), text);
    return false;
}

// Checks the path, the operation name and the argument before anything runs, so a mistyped command
// changes nothing in the game. Only then is the operation invoked and the fault log compared with
// its earlier state.
bool CommandCall(ScriptCall& call, std::string& error) {
    const auto& args = call.args;
    if (args.size() != 2 && args.size() != 3) {
        error = "usage: call PATH TYPE.OPERATION [ARG]";
        return false;
    }
    Engine& engine = call.runner.GetEngine();
    const std::string& path = args[0].text;
    GameObject* object = engine.Find(path);
    if (!object || object->IsDestroyed()) {
        error = "there is no object '" + path + "'";
        return false;
    }
    const std::string& what = args[1].text;
    auto dot = what.find('.');
    // Both halves must be non-empty. The split is at the first dot, so a later dot becomes part of
    // the operation name.
    if (dot == std::string::npos || dot == 0 || dot + 1 == what.size()) {
        error = "expected TYPE.OPERATION (for example GameManager.LevelComplete), not '" + what + "'";
        return false;
    }
    std::string typeName = what.substr(0, dot), operation = what.substr(dot + 1);
    const ScriptWord* word = args.size() == 3 ? &args[2] : nullptr;
    std::string why;
    // GameObject is handled before the registry lookup because SetActive acts on the object and
    // not on a component.
    if (typeName == "GameObject") {
        EventArg active;
        // For another operation name the argument is not read and why stays empty, which is why
        // the message below is chosen by name again.
        if (operation != "SetActive" || !ReadArgument(engine, ArgKind::Bool, word, active, why)) {
            error = operation != "SetActive" ? "GameObject has one operation: SetActive true|false"
                                             : "GameObject.SetActive: " + why;
            return false;
        }
        object->SetActive(std::get<bool>(active));
        return true;
    }
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) {
        error = "there is no component type '" + typeName + "'";
        return false;
    }
    const OperationInfo* op = type->FindOperation(operation);
    if (!op) {
        std::string names;
        // Walks up the base types so that inherited operations are listed too.
        for (const TypeInfo* t = type; t; t = t->baseInfo)
            for (const OperationInfo& o : t->operations)
                names += (names.empty() ? "" : ", ") + o.name;
        error = fmt::format("{} has no operation '{}' (it has: {})", typeName, operation,
                            names.empty() ? "none" : names);
        return false;
    }
    EventArg arg;
    if (!ReadArgument(engine, op->arg, word, arg, why)) {
        error = what + ": " + why;
        return false;
    }
    // Remembers the count of each known fault. A repeat may only raise the count of an existing
    // entry, so the length of the list alone would not reveal it.
    std::vector<std::uint64_t> counts;
    for (const LogFault& f : Log::Faults())
        counts.push_back(f.count);
    std::uint64_t total = Log::FaultCount();
    // The type, operation and argument are known to be good by now, so a false result is reported
    // as the object having no such component.
    if (!InvokeOperation(*object, typeName, operation, arg)) {
        error = "'" + path + "' has no " + typeName;
        return false;
    }
    if (Log::FaultCount() == total) return true;
    const auto& faults = Log::Faults();
    // Reports the first entry that is new or whose count changed. With counts 2, 1 before and 2, 2
    // after, it is the second; with 2, 1, 1 after, it is the third.
    for (std::size_t i = 0; i < faults.size(); ++i)
        if (i >= counts.size() || faults[i].count != counts[i]) {
            error = faults[i].text;
            return false;
        }
    // Reached when the total changed but no listed entry shows it.
    error = what + " on '" + path + "' failed (see the log)";
    return false;
}

// Nothing else here refers to CommandCall; constructing this object hands it over under the word
// "call".
const ScriptCommandRegistration kCall("call", CommandCall);

}  // namespace
}  // namespace hr
