/*
 * Gives steering commands a checked start, a ground distance and a way to let go of the axes.
 */
#include "apps/runner/ScriptSteer.h"

#include "apps/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptInputDriver.h"

namespace hr {

bool StartSteering(ScriptCall& call, const char* verb, SteerStart& out, std::string& error) {
    if (call.args.size() != 2 || call.args[0].text != "to") {
        error = std::string("usage: ") + verb + " to PATH";
        return false;
    }
    Engine& engine = call.runner.GetEngine();
    const std::string& path = call.args[1].text;
    out.target = engine.Find(path);
    // An object already marked destroyed counts as missing, so no command sets out for it.
    if (!out.target || out.target->IsDestroyed()) {
        error = "there is no object '" + path + "' to " + verb + " to";
        return false;
    }
    // The target is filled in by now, so `out` is complete only when the result is true.
    out.player = engine.FindWithTag("Player");
    if (!out.player) {
        error = "there is no active object tagged \"Player\" to " + std::string(verb) + " to '" + path + "'";
        return false;
    }
    return true;
}

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    // Only x and z count: (3, 9, 4) is 5 away from the origin.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

void ReleaseSteering(ScriptRunner& runner) {
    runner.Input().SetAxis("Horizontal", 0.0f);
    runner.Input().SetAxis("Vertical", 0.0f);
}

}  // namespace hr
