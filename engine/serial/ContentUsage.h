// Which registered component types the content puts to use: every component of every scene (built
// dormant, with the prefabs it places) and of every prefab document. `homeroom validate --unused`
// lists the registered types outside this set, so a finished component that no scene places shows.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/serial/Content.h"

namespace hr {

class Engine;

// The names of the component types the content uses. Scenes that fail to build add their problems to
// `issues` and count with what they name in their files' prefabs only.
std::set<std::string> ComponentTypesUsed(const Content& content, Engine& engine,
                                         std::vector<LoadIssue>& issues);

// The registered component types whose C++ type lies in `cppNamespace` (e.g. "game") and that are not
// in `used`, sorted by name.
std::vector<std::string> UnusedComponentTypes(const std::set<std::string>& used,
                                              const std::string& cppNamespace);

}  // namespace hr
