// State dumps: everything a run holds, as JSON — for the script's `dump` and `expect field`, bug
// reports and determinism checks.
//
//   {"scene", "time": {every field of hr::Time}, "routines", "objects": [object trees...],
//    "store": {key: value}, "log": [{"level", "text", "frame", "shown"}], "modules": {module dumps}}
//   and, when there are any, "logDropped" (older lines no longer kept) and "faults" (what the engine
//   caught: [{"text", "count", "firstFrame", "lastFrame"}]).
//
// An object is its content form (WriteObjectTree) with references written as object paths and
// materials as {"name", "color", "mainTexture"} (their state now, for `expect field`); every
// component also says "enabled" and, when it has any, its DumpRuntime under "runtime"; a root that
// survives scene switches says "persistent". Nothing in a dump depends on addresses, serials or the
// wall clock, so the same run gives the same text byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace hr {

// The path Engine::Find resolves back to this object: names from the root, "[i]" for the i-th of
// equal names among its siblings (i > 0).
std::string ObjectPath(const GameObject& object);

// The dump's "time" section: every field of hr::Time.
nlohmann::json DumpTime(const Time& time);
// One object as the dump writes it, with or without its children.
nlohmann::json DumpObject(const GameObject& object, bool withChildren = true);
nlohmann::json DumpState(const Engine& engine);
// The dump as text: two-space indented, ending with a newline.
std::string DumpText(const Engine& engine);
// Writes DumpText to `file` (creating its folder); false with `error` set when it cannot.
bool WriteDump(const Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace hr
