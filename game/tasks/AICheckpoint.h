// AICheckpoint: a waypoint of an AI character's chain. While its object is active it waits for its
// character to arrive (the character's AI raises reachDestination), then stops the character, snaps it
// onto positionPoint and performs a small task: an animation, sitting down, a change of clothes, or
// picking up or putting down an item. OnEnd reports the task over; the character moves on only when
// AfterTask is called (normally from OnEnd), which activates the next waypoint's checkpoint.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/serial/Codec.h"
#include "engine/serial/Event.h"

namespace game {

class AICheckpoint : public hr::Component {
public:
    enum class TaskType : int { none = 0, actionAnimation = 1, sit = 2, dressChange = 3, item_PickDrop = 4 };

    // Whose checkpoint: the level flow controller's character of that name (a later flag wins), or
    // botModel, which overrides all four.
    bool teacher = false;
    bool dad = false;
    bool son = false;
    bool daughter = false;
    hr::Ref<hr::GameObject> botModel;
    hr::Ref<hr::GameObject> positionPoint;  // where the character is put on arrival
    TaskType task = TaskType::none;
    // Timed switching, scheduled by the tasks none, actionAnimation and dressChange.
    bool enable_Objects = false;
    std::vector<hr::Ref<hr::GameObject>> on_Objects;
    float on_Time = 1.0f;  // seconds
    bool disable_Objects = false;
    std::vector<hr::Ref<hr::GameObject>> off_Objects;
    float off_Time = 1.0f;                  // seconds
    std::string actionAnimation;            // the state played by actionAnimation
    hr::Ref<hr::GameObject> sitPosition;    // where the character sits
    hr::Ref<hr::GameObject> dressParticle;  // the effect shown during a change of clothes
    // Pick and drop: the gesture hand (first set wins: twoHands, rightHand, leftHand), put down
    // instead of pick up, and a put-down gesture after the move.
    bool twoHands = false;
    bool rightHand = false;
    bool leftHand = false;
    bool drop = false;
    bool release = false;
    hr::Ref<hr::GameObject> item;
    hr::Ref<hr::GameObject> itemDestination;
    hr::Ref<hr::GameObject> otherItem;
    hr::Ref<hr::GameObject> otherItemDestination;
    // The places actually used: the destinations when they are active, else these as set.
    hr::Ref<hr::GameObject> itemPosition;
    hr::Ref<hr::GameObject> otherItemPosition;
    float itemWait = 0.0f;           // seconds the items move
    hr::Ref<hr::GameObject> player;  // turned to Rotationset's rotation at the pick, when set
    hr::Ref<hr::GameObject> Rotationset;
    float endWait = 0.0f;  // seconds before the character moves on
    hr::Signal<> OnEnd;    // the task is over

    // --- run-time --------------------------------------------------------------------------------
    hr::Ref<hr::GameObject> bot;  // the character, resolved when the object is activated
    float elapsedTime = 0.0f;     // of the items' move

    // Stops the character and starts the task.
    void CheckTask();
    // Puts the character at positionPoint.
    void SetPosition();
    void ExecuteTask(TaskType type);
    void ExecuteTaskCode(int type);  // the same from an event; an unknown code is reported
    void PlayAnimation();
    void Sit();
    void on();
    void off();
    // Moves the character on after endWait: the next waypoint and its checkpoint; then this component
    // goes. At the last waypoint the character stays, its AI off.
    void AfterTask();

    void OnEnable() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void ScheduleSwitching();
    hr::Task DressChange();
    hr::Task OnItemPickDrop();
    hr::Task ExecuteAfterTask();
};

}  // namespace game

namespace hr {
template <>
struct EnumNames<game::AICheckpoint::TaskType> {
    static constexpr const char* kind = "AI task type";
    static constexpr const char* names[] = {"none", "actionAnimation", "sit", "dressChange", "item_PickDrop"};
};
}  // namespace hr
