/*
 * Swaps one set of objects for another when the OK is pressed; the two halves are also registered
 * as operations, so each can be run on its own.
 */
#include "game/activities/ClassScheduleOk.h"

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<ClassScheduleOk> kClassScheduleOk(
    "ClassScheduleOk", [](hr::TypeBuilder<ClassScheduleOk>& t) {
        t.Field("Enables", &ClassScheduleOk::Enables);
        t.Field("Disables", &ClassScheduleOk::Disables);
        t.Field("GM", &ClassScheduleOk::GM);
        t.Operation("ClassOk", &ClassScheduleOk::ClassOk);
        t.Operation("EnableObjects", &ClassScheduleOk::EnableObjects);
        t.Operation("DisableObjects", &ClassScheduleOk::DisableObjects);
    });

}  // namespace

void ClassScheduleOk::Start() {
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void ClassScheduleOk::ClassOk() {
    ClickSound();
    EnableObjects();
    // Runs after EnableObjects, so an object named in both lists ends up off.
    DisableObjects();
}

void ClassScheduleOk::EnableObjects() {
    hr::SetActiveAll(Enables, true);
}

void ClassScheduleOk::DisableObjects() {
    hr::SetActiveAll(Disables, false);
}

}  // namespace game
