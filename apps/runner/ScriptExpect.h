// The script's `expect` checks (see Script.h for the forms); used by the script runner.
#pragma once

#include <string>
#include <vector>

#include "apps/runner/ScriptRunner.h"

namespace hr {

// True when the check holds; otherwise false with `error` saying what was found instead.
bool RunExpect(ScriptRunner& runner, const std::vector<ScriptWord>& args, std::string& error);
// Why an object that exists is not active in the hierarchy, for messages.
std::string InactiveReason(const GameObject& object);

}  // namespace hr
