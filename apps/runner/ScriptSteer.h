// What the steering commands share (`walk to PATH`, `drive to PATH`): the start of the command —
// its words checked, the object to head for and the player to steer — and letting go of the axes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "apps/runner/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace hr {

struct SteerStart {
    GameObject* target = nullptr;
    Ref<GameObject> player;  // the active object tagged "Player"
};

// Reads `VERB to PATH`; false with `error` set (naming the verb and the path) when the words are off,
// the object is missing or nothing is tagged "Player".
bool StartSteering(ScriptCall& call, const char* verb, SteerStart& out, std::string& error);
// Metres between two points on the ground (height ignored).
float FlatDistance(glm::vec3 a, glm::vec3 b);
// Puts "Horizontal" and "Vertical" back at 0.
void ReleaseSteering(ScriptRunner& runner);

}  // namespace hr
