// DoAction: an action point — the trigger volume where the player performs one task of a level
// (wash hands, coffee, change clothes, shower, a timer, feed the cat, chat, sit, clean, load and start
// the washing machine, pick up or put down an item).
//
// The player walking in either acts at once or is offered the action button. Action hides the
// controls, takes the camera, poses the player, plays the action animation and runs the task; the
// task's routine ends by raising OnEnd. The chain goes on only when AfterTask is called (OnEnd usually
// leads there): it activates the next link, or completes the level when there is none, gives back
// controls and camera, and removes the action point. An action point acts once; an action button
// shared by several points performs, once per click, the point the player stands in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/serial/Codec.h"
#include "engine/serial/Event.h"
#include "engine/ui/Button.h"
#include "game/level/TimeManager.h"
#include "game/player/rotator.h"
#include "game/presentation/SpriteFade.h"

namespace game {

enum class TaskType : int {
    none = 0,
    washHands = 1,
    item_PickDrop = 2,
    coffee = 3,
    dressChange = 4,
    shower = 5,
    timer = 6,
    catFood = 7,
    chat = 8,
    sit = 9,
    Clean = 10,
    CleanDreess = 11,
    WashingMachineOn = 12,
};

class DoAction : public hr::Component {
public:
    // --- chaining and flow ------------------------------------------------------------------------
    hr::Ref<hr::GameObject> nextCheckpoint;  // the next link; none: this is the level's last task
    bool joyStickoff = false;                // keep the character controls hidden after the task
    TaskType task = TaskType::none;
    std::vector<hr::Ref<hr::GameObject>> itemsToEnable;   // by none, timer and catFood without a box
    std::vector<hr::Ref<hr::GameObject>> itemsToDisable;  // likewise
    hr::Signal<> OnEnd;                                   // raised when the task's routine is over

    // --- prompt -----------------------------------------------------------------------------------
    hr::Ref<hr::Button> actionButton;          // none: entering acts at once
    const hr::Sprite* actionSprite = nullptr;  // shown on the button
    bool Tutorial = false;                     // also show the button's first child, a pointing hint
    hr::Ref<hr::GameObject> pointer;           // a marker copied under pointerDestination at start
    hr::Ref<hr::GameObject> pointerDestination;

    // --- presentation before the task ---------------------------------------------------------------
    const hr::AudioClip* actionSound = nullptr;
    std::string actionAnimation;  // the state played on the player's animation controller
    float animationWait = 0.0f;   // seconds between that animation and the task
    // The camera, first match wins: a fixed pose, a cutscene, or a swing to the left or right.
    hr::Ref<hr::GameObject> cameraPosition;
    hr::Ref<hr::GameObject> cutscene;
    bool cameraLeft = false;
    bool cameraRight = false;
    bool playerHide = false;                // hide the character's body before the task
    bool playerShow = false;                // and show it again after
    hr::Ref<hr::GameObject> PositionSeter;  // where the player is put, by position and/or rotation
    bool positionset = false;
    bool rotationset = false;
    bool needCameralerp = false;  // after the task: face rotationSet's heading, glide the camera back
    hr::Ref<hr::GameObject> rotationSet;

    // --- task settings --------------------------------------------------------------------------------
    hr::Ref<hr::GameObject> coffee;  // the coffee's effect
    hr::Ref<hr::GameObject> coffeeMesh;
    int dressNumber = 0;  // the formal outfit put on (EquippedFormal)
    hr::Ref<hr::GameObject> dressParticle;
    bool dadDress = false;  // a family member changes: only the effect plays
    bool boyDress = false;
    bool girlDress = false;
    hr::Ref<hr::GameObject> showerParticle;
    hr::Ref<TimeManager> timer;       // the countdown shown while waiting
    int timerTime = 0;                // seconds
    hr::Ref<hr::GameObject> baker;    // carries the DoorTrigger of the oven, shut while it bakes
    bool bakerOpen = false;           // show the oven again afterwards
    hr::Ref<hr::GameObject> catFood;  // its children are the food pieces, each with a rigid body
    hr::Ref<hr::GameObject> catFoodBowl;
    hr::Ref<hr::GameObject> catFoodBox;
    bool NotcatFoodBox = false;
    hr::Ref<hr::GameObject> chair;  // carries the ChairBack that slides it aside
    hr::Ref<hr::GameObject> sittingPosition;
    bool colliderOff = false;
    std::string CleanAnimation;  // a state of the player's animation controller; the wait is its length
    hr::Ref<hr::GameObject> Dustparticles;
    hr::Ref<game::SpriteFade> SpriteFade;  // the dirt, which fades out
    hr::Ref<hr::Animator> WashDoorAnimator;
    hr::Ref<hr::GameObject> BubblesParticles;
    hr::Ref<rotator> DreesRoter;  // spins the washing machine's drum

    // --- item pick and drop -------------------------------------------------------------------------
    // The player's hands: the first of twoHands, rightHand, leftHand wins; wateringCan only without
    // them; drop puts down instead of picking up; release plays the put-down after the item moved.
    bool twoHands = false;
    bool rightHand = false;
    bool leftHand = false;
    bool low = false;  // a one-hand pick from low down
    bool wateringCan = false;
    bool drop = false;
    bool release = false;
    hr::Ref<hr::GameObject> otherPlayer;  // a second character with an animation controller
    bool otherPlayer_twoHands = false;
    bool otherPlayer_rightHand = false;
    bool otherPlayer_leftHand = false;
    bool otherPlayer_drop = false;
    bool otherPlayer_release = false;
    hr::Ref<hr::GameObject> item;  // carried onto itemDestination, which becomes its parent
    hr::Ref<hr::GameObject> itemDestination;
    float itemWait = 0.0f;  // seconds of movement
    hr::Ref<hr::GameObject> otherItem;
    hr::Ref<hr::GameObject> otherItemDestination;
    float otherItemWait = 0.0f;

    // --- run-time state -------------------------------------------------------------------------------
    hr::Ref<hr::GameObject> player;     // the character tagged "Player" that walked in
    hr::Ref<hr::GameObject> myPointer;  // the copy of `pointer`
    float elapsedTime = 0.0f;           // how long the item has moved
    float otherElapsedTime = 0.0f;

    // --- operations -----------------------------------------------------------------------------------
    // Performs the action point: controls, camera, pose, sound and animation, then the task. Once.
    void Action();
    // Starts the routine of `type` (a value outside the enumeration is reported and ignored).
    void ExecuteTask(TaskType type);
    // Activates itemsToEnable, then deactivates itemsToDisable.
    void EnableDisable();
    // Puts the player at PositionSeter (position and/or rotation), PlayerMove off meanwhile.
    void SetPosition();
    // Plays actionAnimation on the player, then the task after animationWait seconds.
    void PlayAnimation();
    // Moves the chain on (OnNextCheckpoint).
    void AfterTask();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    void OnDisable() override;
    // {"player", "myPointer", "acting", "offering", "elapsedTime", "otherElapsedTime"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // Task routines.
    hr::Task OnHandWash();
    hr::Task OnCoffee();
    hr::Task OnDressChange();
    hr::Task OnShower();
    hr::Task OnTimer();
    hr::Task OnCatFood();
    hr::Task Sit();
    hr::Task OnClean();
    hr::Task OnWash_Start_Colthes();
    hr::Task OnWash_Machines();
    hr::Task OnItemPickDrop();
    hr::Task OnNextCheckpoint();
    hr::Task AnimationThenTask();
    // Pick-and-drop steps: a character's gesture, and an item eased onto its destination.
    hr::Task PlayerGesture(hr::Animator* animator);
    hr::Task OtherGesture(hr::Animator* animator);
    hr::Task CarryItem(hr::Ref<hr::GameObject> carried, hr::Ref<hr::GameObject> destination, float seconds,
                       float& elapsed);

    void RaiseOnEnd();
    // Offers the action button for this point (withdrawing it from any other point that offers it).
    void Offer();
    void Withdraw();
    hr::Animator* PlayerAnimator() const;
    // Every child but the last of the player, skinned body mesh on or off.
    void ShowPlayerBody(bool shown);

    bool acting_ = false;              // Action has run
    std::uint64_t clickListener_ = 0;  // our click handler on actionButton, while offered
};

}  // namespace game

namespace hr {
template <>
struct EnumNames<game::TaskType> {
    static constexpr const char* kind = "task";
    static constexpr const char* names[] = {
        "none",    "washHands", "item_PickDrop", "coffee", "dressChange", "shower",          "timer",
        "catFood", "chat",      "sit",           "Clean",  "CleanDreess", "WashingMachineOn"};
};
}  // namespace hr
