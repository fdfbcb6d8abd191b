// The script's `walk to PATH`: steers the player (the active object tagged "Player") along the
// navigation path to an object with the joystick axes "Horizontal" and "Vertical", so a level's script
// reads like its walkthrough. The axes are written relative to the player's heading, which is how the
// player control reads them (the follow camera turns the player to its own heading while the joystick
// is pushed). The command ends once the player stands within kArrival of the object's position (as it
// was when the walk began: a checkpoint may vanish when it is reached), with the axes back at 0.
// It fails, naming the object, when there is no path or the player has not arrived in time.
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "apps/runner/ScriptRunner.h"
#include "apps/runner/ScriptSteer.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/nav/NavMeshWorld.h"

namespace hr {
namespace {

constexpr float kArrival = 0.35f;       // metres from the object's position that count as arrived
constexpr float kCornerReach = 0.3f;    // metres from a path corner at which the next one is taken
constexpr float kReachable = 1.0f;      // the path may end this far from the object (mesh edge)
constexpr double kSlackSeconds = 10.0;  // time allowed beyond a slow walk of the whole path
constexpr float kSlowSpeed = 1.0f;      // m/s: the walk's time limit assumes at least this pace

bool CommandWalk(ScriptCall& call, std::string& error) {
    SteerStart start;
    if (!StartSteering(call, "walk", start, error)) return false;
    ScriptRunner& runner = call.runner;
    Engine& engine = runner.GetEngine();
    const std::string& path = call.args[1].text;
    GameObject* target = start.target;
    Ref<GameObject> player = start.player;
    glm::vec3 goal = target->GetTransform().Position();
    std::vector<glm::vec3> corners;
    NavMeshWorld& nav = NavMeshWorld::Of(engine);
    if (!nav.CalculatePath(player->GetTransform().Position(), goal, corners) || corners.empty()) {
        error = "no navigation path from the player to '" + path + "'";
        return false;
    }
    if (float gap = FlatDistance(corners.back(), goal); gap > kReachable) {
        error = fmt::format("no navigation path reaches '{}': the nearest point is {:.1f} m away", path, gap);
        return false;
    }
    corners.back() = goal;  // finish on the object itself, not on the mesh point below it
    float length = 0.0f;
    glm::vec3 from = player->GetTransform().Position();
    for (glm::vec3 c : corners) {
        length += FlatDistance(from, c);
        from = c;
    }
    double limit = kSlackSeconds + length / kSlowSpeed;
    double started = engine.time.realtime;
    std::size_t next = 0;
    while (!runner.Ended()) {
        GameObject* body = player.Get();
        if (!body || !body->ActiveInHierarchy()) {
            ReleaseSteering(runner);
            error =
                "the player stopped being the active object tagged \"Player\" on the way to '" + path + "'";
            return false;
        }
        glm::vec3 at = body->GetTransform().Position();
        if (FlatDistance(at, goal) <= kArrival) {
            ReleaseSteering(runner);
            runner.Step();
            return true;
        }
        if (engine.time.realtime - started > limit) {
            ReleaseSteering(runner);
            error = fmt::format("the player did not arrive at '{}' within {:.0f} s ({:.1f} m short)", path,
                                limit, FlatDistance(at, goal));
            return false;
        }
        while (next + 1 < corners.size() && FlatDistance(at, corners[next]) <= kCornerReach)
            ++next;
        glm::vec3 toward = corners[next] - at;
        toward.y = 0.0f;
        glm::vec3 local(0.0f);
        if (glm::length(toward) > 1e-4f)
            local = glm::inverse(body->GetTransform().Rotation()) * glm::normalize(toward);
        runner.Input().SetAxis("Horizontal", local.x);
        runner.Input().SetAxis("Vertical", local.z);
        runner.Step();
    }
    ReleaseSteering(runner);
    if (runner.QuitRequested()) return true;
    error = fmt::format("the run reached its time limit before the player arrived at '{}'", path);
    return false;
}

const ScriptCommandRegistration kWalk("walk", CommandWalk);

}  // namespace
}  // namespace hr
