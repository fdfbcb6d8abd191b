// The script's `drive to PATH`: drives the car the player is in (the active object tagged "Player")
// toward an object with the driving axes — "Horizontal" steers toward it, "Vertical" gives throttle,
// easing off close by and in tight turns — so a driving level's script reads like its walkthrough.
// Roads are open ground: it heads straight for the object, no navigation path. It ends once the car
// is within kArrival of the object's position (as it was when the drive began), or once the player
// is out of the car (another object is the one tagged "Player": an exit zone was reached), with the
// axes back at 0. It fails, naming the object, when the car has not got there in time.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "apps/runner/ScriptRunner.h"
#include "apps/runner/ScriptSteer.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptInputDriver.h"

namespace hr {
namespace {

constexpr float kArrival = 2.5f;        // metres from the object's position that count as arrived
constexpr float kFullLock = 30.0f;      // degrees off the heading that steer fully
constexpr float kNear = 10.0f;          // metres at which it eases off the throttle
constexpr double kSlackSeconds = 15.0;  // time allowed beyond a slow drive of the straight line
constexpr float kSlowSpeed = 3.0f;      // m/s: the time limit assumes at least this pace

bool CommandDrive(ScriptCall& call, std::string& error) {
    SteerStart start;
    if (!StartSteering(call, "drive", start, error)) return false;
    ScriptRunner& runner = call.runner;
    Engine& engine = runner.GetEngine();
    const std::string& path = call.args[1].text;
    GameObject* target = start.target;
    Ref<GameObject> car = start.player;
    const glm::vec3 goal = target->GetTransform().Position();
    const double limit = kSlackSeconds + FlatDistance(car->GetTransform().Position(), goal) / kSlowSpeed;
    const double started = engine.time.realtime;
    while (!runner.Ended()) {
        GameObject* body = car.Get();
        if (!body || !body->ActiveInHierarchy()) {
            ReleaseSteering(runner);
            error = "the car stopped being active on the way to '" + path + "'";
            return false;
        }
        const glm::vec3 at = body->GetTransform().Position();
        const float distance = FlatDistance(at, goal);
        if (distance <= kArrival || engine.FindWithTag("Player") != body) {
            ReleaseSteering(runner);
            runner.Step();
            return true;
        }
        if (engine.time.realtime - started > limit) {
            ReleaseSteering(runner);
            error = fmt::format("the car did not arrive at '{}' within {:.0f} s ({:.1f} m short)", path,
                                limit, distance);
            return false;
        }
        glm::vec3 toward = goal - at;
        toward.y = 0.0f;
        const glm::vec3 local = glm::inverse(body->GetTransform().Rotation()) * glm::normalize(toward);
        const float off = glm::degrees(std::atan2(local.x, local.z));
        const float steer = std::clamp(off / kFullLock, -1.0f, 1.0f);
        float throttle = distance > kNear ? 1.0f : 0.5f;
        if (std::abs(off) > 60.0f) throttle = 0.3f;  // a tight turn: slowly, so it can come round
        runner.Input().SetAxis("Horizontal", steer);
        runner.Input().SetAxis("Vertical", throttle);
        runner.Step();
    }
    ReleaseSteering(runner);
    if (runner.QuitRequested()) return true;
    error = fmt::format("the run reached its time limit before the car arrived at '{}'", path);
    return false;
}

const ScriptCommandRegistration kDrive("drive", CommandDrive);

}  // namespace
}  // namespace hr
