/*
 * Runs one task for a character that has reached its waypoint, then can send it on. Update watches
 * the AI's reachDestination; CheckTask halts the character, places it at positionPoint and hands
 * the task to ExecuteTask. Simple tasks raise OnEnd at once, while the dress and item tasks run as
 * coroutines and raise it when they finish. No task calls AfterTask itself: it is a separate
 * operation that waits, starts the AI towards its next waypoint and destroys this checkpoint.
 */
#include "game/tasks/AICheckpoint.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/serial/Registry.h"
#include "game/tasks/AI.h"
#include "game/tasks/Characters.h"
#include "game/tasks/ItemCarry.h"

namespace game {
namespace {

constexpr float kCarryRate = 4.0f;      // fraction of the way per second of frame duration
constexpr float kPickWait = 0.5f;       // seconds a pick-up gesture takes before the item moves
constexpr float kDressDelay = 1.0f;     // seconds before the dress effect shows
constexpr float kDressDuration = 2.0f;  // seconds it shows

using TaskType = AICheckpoint::TaskType;

const hr::TypeRegistration<AICheckpoint> kAICheckpoint("AICheckpoint", [](hr::TypeBuilder<AICheckpoint>& t) {
    t.Field("teacher", &AICheckpoint::teacher);
    t.Field("dad", &AICheckpoint::dad);
    t.Field("son", &AICheckpoint::son);
    t.Field("daughter", &AICheckpoint::daughter);
    t.Field("botModel", &AICheckpoint::botModel);
    t.Field("positionPoint", &AICheckpoint::positionPoint);
    t.Field("task", &AICheckpoint::task);
    t.Field("enable_Objects", &AICheckpoint::enable_Objects);
    t.Field("on_Objects", &AICheckpoint::on_Objects);
    t.Field("on_Time", &AICheckpoint::on_Time);
    t.Field("disable_Objects", &AICheckpoint::disable_Objects);
    t.Field("off_Objects", &AICheckpoint::off_Objects);
    t.Field("off_Time", &AICheckpoint::off_Time);
    t.Field("actionAnimation", &AICheckpoint::actionAnimation);
    t.Field("sitPosition", &AICheckpoint::sitPosition);
    t.Field("dressParticle", &AICheckpoint::dressParticle);
    t.Field("twoHands", &AICheckpoint::twoHands);
    t.Field("rightHand", &AICheckpoint::rightHand);
    t.Field("leftHand", &AICheckpoint::leftHand);
    t.Field("drop", &AICheckpoint::drop);
    t.Field("release", &AICheckpoint::release);
    t.Field("item", &AICheckpoint::item);
    t.Field("itemDestination", &AICheckpoint::itemDestination);
    t.Field("otherItem", &AICheckpoint::otherItem);
    t.Field("otherItemDestination", &AICheckpoint::otherItemDestination);
    t.Field("itemPosition", &AICheckpoint::itemPosition);
    t.Field("otherItemPosition", &AICheckpoint::otherItemPosition);
    t.Field("itemWait", &AICheckpoint::itemWait);
    t.Field("player", &AICheckpoint::player);
    t.Field("Rotationset", &AICheckpoint::Rotationset);
    t.Field("endWait", &AICheckpoint::endWait);
    t.Field("OnEnd", &AICheckpoint::OnEnd);
    t.Operation("CheckTask", &AICheckpoint::CheckTask);
    t.Operation("SetPosition", &AICheckpoint::SetPosition);
    // Bound to the int version, which checks the number before it becomes a TaskType.
    t.Operation("ExecuteTask", &AICheckpoint::ExecuteTaskCode);
    t.Operation("PlayAnimation", &AICheckpoint::PlayAnimation);
    t.Operation("Sit", &AICheckpoint::Sit);
    t.Operation("on", &AICheckpoint::on);
    t.Operation("off", &AICheckpoint::off);
    t.Operation("AfterTask", &AICheckpoint::AfterTask);
});

}  // namespace

void AICheckpoint::OnEnable() {
    bot = FamilyCharacter(teacher, dad, son, daughter);
    // An explicit botModel wins over the character picked by the four flags.
    if (botModel) bot = botModel;
}

void AICheckpoint::Update() {
    hr::GameObject* character = bot.Get();
    if (!character) return;
    AI* ai = character->GetComponent<AI>();
    if (ai && ai->reachDestination) CheckTask();
}

void AICheckpoint::CheckTask() {
    hr::GameObject& character = *bot;
    if (AI* ai = character.GetComponent<AI>()) {
        // The AI is stopped as well as its flag cleared: still enabled within stopping distance,
        // it would raise the flag again on its next Update and the task would start over.
        ai->SetEnabled(false);
        ai->reachDestination = false;
    }
    if (auto* agent = character.GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(false);
    SetPosition();
    ExecuteTask(task);
}

void AICheckpoint::SetPosition() {
    PlaceCharacter(*bot, positionPoint->GetTransform(), true);
}

void AICheckpoint::ExecuteTaskCode(int type) {
    // Valid codes run from 0 to one less than the number of task names, so the cast below cannot
    // leave that range.
    if (type < 0 || type >= static_cast<int>(std::size(hr::EnumNames<TaskType>::names))) {
        hr::Log::Errorf("AICheckpoint on '{}': there is no task type {}", GetGameObject().Path(), type);
        return;
    }
    ExecuteTask(static_cast<TaskType>(type));
}

void AICheckpoint::ExecuteTask(TaskType type) {
    switch (type) {
        case TaskType::none:
            ScheduleSwitching();
            // OnEnd does not wait for the switches just scheduled; they come later, after their
            // own delays.
            OnEnd.Invoke();
            break;
        case TaskType::actionAnimation:
            ScheduleSwitching();
            PlayAnimation();
            OnEnd.Invoke();
            break;
        case TaskType::sit:
            Sit();
            OnEnd.Invoke();
            break;
        case TaskType::dressChange:
            StartCoroutine(DressChange(), "DressChange");
            break;
        case TaskType::item_PickDrop:
            StartCoroutine(OnItemPickDrop(), "OnItemPickDrop");
            break;
        default:
            hr::Log::Errorf("AICheckpoint on '{}': unknown task type", GetGameObject().Path());
    }
}

// Both delays count from this call, not from each other: on_Time 1 and off_Time 3 switch at 1 and
// 3 seconds. The enable_Objects and disable_Objects flags are read only when on and off run, so a
// change made before then still counts.
void AICheckpoint::ScheduleSwitching() {
    Invoke([this] { on(); }, on_Time);
    Invoke([this] { off(); }, off_Time);
}

void AICheckpoint::PlayAnimation() {
    hr::Animator* animator = AnimatorOf(bot.Get());
    if (animator && !actionAnimation.empty()) animator->Play(actionAnimation);
}

void AICheckpoint::Sit() {
    hr::GameObject& character = *bot;
    if (auto* controller = character.GetComponent<hr::CharacterController>()) controller->SetEnabled(false);
    PlaceCharacter(character, sitPosition->GetTransform(), false);
    if (hr::Animator* animator = AnimatorOf(&character)) animator->SetTrigger("Sit");
}

void AICheckpoint::on() {
    if (enable_Objects) hr::SetActiveAll(on_Objects, true);
}

void AICheckpoint::off() {
    if (disable_Objects) hr::SetActiveAll(off_Objects, false);
}

// The effect shows from 1 to 3 seconds after the start, and OnEnd follows at 3. The switches are
// timed from the same start, so an on_Time of 2 swaps objects in the middle of the effect. Without
// a dressParticle the waits still run and the timing stays the same.
hr::Task AICheckpoint::DressChange() {
    ScheduleSwitching();
    co_await hr::WaitSeconds(kDressDelay);
    if (dressParticle) dressParticle->SetActive(true);
    co_await hr::WaitSeconds(kDressDuration);
    if (dressParticle) dressParticle->SetActive(false);
    OnEnd.Invoke();
}

hr::Task AICheckpoint::OnItemPickDrop() {
    if (player) player->GetTransform().SetRotation(Rotationset->GetTransform().Rotation());
    // An active itemDestination replaces itemPosition. The second item is redirected only along
    // with the first, and only if its own destination is active too; otherwise it keeps
    // otherItemPosition.
    if (itemDestination && itemDestination->ActiveInHierarchy()) {
        itemPosition = itemDestination;
        if (otherItem && otherItemDestination && otherItemDestination->ActiveInHierarchy())
            otherItemPosition = otherItemDestination;
    }

    if (hr::Animator* animator = AnimatorOf(bot.Get())) {
        if (const char* gesture = HandTrigger(twoHands, rightHand, leftHand, drop)) {
            animator->SetTrigger(gesture);
            // Only a pick-up waits for the hand to reach the item. A drop, a missing animator or
            // no matching gesture lets the item move at once.
            if (!drop) co_await hr::WaitSeconds(kPickWait);
        }
    }

    // Parenting comes before the carry so that the item follows a moving target, such as a hand,
    // while it closes in.
    item->SetParent(itemPosition.Get(), true);
    if (otherItem) otherItem->SetParent(otherItemPosition.Get(), true);
    // The loop ends on time, not on arrival, so itemWait must be long enough for the carry. With
    // frames of 0.02 seconds each step is 0.02 * 4 = 0.08 of the way.
    while (elapsedTime < itemWait) {
        const float step = GetEngine().time.deltaTime * kCarryRate;
        CarryStep(item->GetTransform(), itemPosition->GetTransform(), step);
        if (otherItem) CarryStep(otherItem->GetTransform(), otherItemPosition->GetTransform(), step);
        elapsedTime += GetEngine().time.deltaTime;
        co_await hr::EndOfFrame();
    }

    if (release) {
        hr::Animator* animator = AnimatorOf(bot.Get());
        // Passing true asks for the drop gesture of the same hands, whatever the drop field says.
        const char* gesture = HandTrigger(twoHands, rightHand, leftHand, true);
        if (animator && gesture) animator->SetTrigger(gesture);
    }
    OnEnd.Invoke();
}

void AICheckpoint::AfterTask() {
    StartCoroutine(ExecuteAfterTask(), "ExecuteAfterTask");
}

hr::Task AICheckpoint::ExecuteAfterTask() {
    co_await hr::WaitSeconds(endWait);
    hr::GameObject* character = bot.Get();
    AI* ai = character ? character->GetComponent<AI>() : nullptr;
    // At the last waypoint the AI and agent are not switched on again, so the route ends there:
    // with 3 waypoints, wp_no 2 fails 2 < 2. The cast to int matters for an empty list, where the
    // unsigned size minus 1 would wrap to a huge number instead of -1.
    if (ai && ai->wp_no < static_cast<int>(ai->waypoints.size()) - 1) {
        ai->SetEnabled(true);
        // The index moves first so that CurrentWaypoint returns the next waypoint, whose object is
        // then activated.
        ai->wp_no += 1;
        if (hr::GameObject* next = ai->CurrentWaypoint()) next->SetActive(true);
        if (auto* agent = character->GetComponent<hr::NavMeshAgent>()) agent->SetEnabled(true);
    }
    // Reached with or without a next waypoint, so a checkpoint is gone once its AfterTask has run.
    GetEngine().Destroy(this);
}

void AICheckpoint::DumpRuntime(nlohmann::json& out) const {
    out["bot"] = bot ? nlohmann::json(bot->Path()) : nlohmann::json(nullptr);
    out["elapsedTime"] = elapsedTime;
}

}  // namespace game
