/*
 * Runs one interaction point from the player's entry to the hand-over to the next point.
 * OnTriggerEnter records the player and either acts at once or offers a button. Action takes the
 * controls away, sets up camera and pose and leads, directly or after an animation, to
 * ExecuteTask, which starts a coroutine for most tasks. Those coroutines finish by raising OnEnd;
 * moving the chain on and destroying the object is left to AfterTask. The tasks rely on player
 * being set, while acting_ and clickListener_ keep the point from acting or listening twice.
 */
#include "game/tasks/DoAction.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/player/MainCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "game/presentation/ChairBack.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/Characters.h"
#include "game/tasks/DoorTrigger.h"
#include "game/tasks/ItemCarry.h"

namespace game {
namespace {

const hr::TypeRegistration<DoAction> kDoAction("DoAction", [](hr::TypeBuilder<DoAction>& t) {
    t.Field("nextCheckpoint", &DoAction::nextCheckpoint);
    t.Field("joyStickoff", &DoAction::joyStickoff);
    t.Field("task", &DoAction::task);
    t.Field("itemsToEnable", &DoAction::itemsToEnable);
    t.Field("itemsToDisable", &DoAction::itemsToDisable);
    t.Field("OnEnd", &DoAction::OnEnd);
    t.Field("actionButton", &DoAction::actionButton);
    t.Field("actionSprite", &DoAction::actionSprite);
    t.Field("Tutorial", &DoAction::Tutorial);
    t.Field("pointer", &DoAction::pointer);
    t.Field("pointerDestination", &DoAction::pointerDestination);
    t.Field("actionSound", &DoAction::actionSound);
    t.Field("actionAnimation", &DoAction::actionAnimation);
    t.Field("animationWait", &DoAction::animationWait);
    t.Field("cameraPosition", &DoAction::cameraPosition);
    t.Field("cutscene", &DoAction::cutscene);
    t.Field("cameraLeft", &DoAction::cameraLeft);
    t.Field("cameraRight", &DoAction::cameraRight);
    t.Field("playerHide", &DoAction::playerHide);
    t.Field("playerShow", &DoAction::playerShow);
    t.Field("PositionSeter", &DoAction::PositionSeter);
    t.Field("positionset", &DoAction::positionset);
    t.Field("rotationset", &DoAction::rotationset);
    t.Field("needCameralerp", &DoAction::needCameralerp);
    t.Field("rotationSet", &DoAction::rotationSet);
    t.Field("coffee", &DoAction::coffee);
    t.Field("coffeeMesh", &DoAction::coffeeMesh);
    t.Field("dressNumber", &DoAction::dressNumber);
    t.Field("dressParticle", &DoAction::dressParticle);
    t.Field("dadDress", &DoAction::dadDress);
    t.Field("boyDress", &DoAction::boyDress);
    t.Field("girlDress", &DoAction::girlDress);
    t.Field("showerParticle", &DoAction::showerParticle);
    t.Field("timer", &DoAction::timer);
    t.Field("timerTime", &DoAction::timerTime);
    t.Field("baker", &DoAction::baker);
    t.Field("bakerOpen", &DoAction::bakerOpen);
    t.Field("catFood", &DoAction::catFood);
    t.Field("catFoodBowl", &DoAction::catFoodBowl);
    t.Field("catFoodBox", &DoAction::catFoodBox);
    t.Field("NotcatFoodBox", &DoAction::NotcatFoodBox);
    t.Field("chair", &DoAction::chair);
    t.Field("sittingPosition", &DoAction::sittingPosition);
    t.Field("colliderOff", &DoAction::colliderOff);
    t.Field("CleanAnimation", &DoAction::CleanAnimation);
    t.Field("Dustparticles", &DoAction::Dustparticles);
    t.Field("SpriteFade", &DoAction::SpriteFade);
    t.Field("WashDoorAnimator", &DoAction::WashDoorAnimator);
    t.Field("BubblesParticles", &DoAction::BubblesParticles);
    t.Field("DreesRoter", &DoAction::DreesRoter);
    t.Field("twoHands", &DoAction::twoHands);
    t.Field("rightHand", &DoAction::rightHand);
    t.Field("leftHand", &DoAction::leftHand);
    t.Field("low", &DoAction::low);
    t.Field("wateringCan", &DoAction::wateringCan);
    t.Field("drop", &DoAction::drop);
    t.Field("release", &DoAction::release);
    t.Field("otherPlayer", &DoAction::otherPlayer);
    t.Field("otherPlayer_twoHands", &DoAction::otherPlayer_twoHands);
    t.Field("otherPlayer_rightHand", &DoAction::otherPlayer_rightHand);
    t.Field("otherPlayer_leftHand", &DoAction::otherPlayer_leftHand);
    t.Field("otherPlayer_drop", &DoAction::otherPlayer_drop);
    t.Field("otherPlayer_release", &DoAction::otherPlayer_release);
    t.Field("item", &DoAction::item);
    t.Field("itemDestination", &DoAction::itemDestination);
    t.Field("itemWait", &DoAction::itemWait);
    t.Field("otherItem", &DoAction::otherItem);
    t.Field("otherItemDestination", &DoAction::otherItemDestination);
    t.Field("otherItemWait", &DoAction::otherItemWait);
    t.Operation("Action", &DoAction::Action);
    t.Operation("ExecuteTask", &DoAction::ExecuteTask);
    t.Operation("EnableDisable", &DoAction::EnableDisable);
    t.Operation("SetPosition", &DoAction::SetPosition);
    t.Operation("PlayAnimation", &DoAction::PlayAnimation);
    t.Operation("AfterTask", &DoAction::AfterTask);
});

// Needs a live GameManager, as the instance is dereferenced without a check.
GameManager& Manager() {
    return *GameManager::Instance();
}

// Returns a copy made of handles, so a caller can change the children's state or wait some frames
// while going through the list.
std::vector<hr::Ref<hr::GameObject>> ChildrenOf(const hr::GameObject& object) {
    return {object.Children().begin(), object.Children().end()};
}

void SetActive(const hr::Ref<hr::GameObject>& object, bool active) {
    object->SetActive(active);
}

}  // namespace

// --- entering, the prompt and the action ---------------------------------------------------------------

void DoAction::Start() {
    // The marker is optional. Its handle is kept in myPointer because OnItemPickDrop destroys the
    // marker once the gestures are done.
    if (!pointer) return;
    myPointer = hr::Instantiate(*pointer, pointerDestination.Get());
}

void DoAction::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // Once acting, the point has done its job: walking in again must not start the task twice.
    if (acting_) return;
    // Recorded before Action or Offer, since the steps that follow, even after a later click, work
    // on this object.
    player = &other.GetGameObject();
    if (!actionButton)
        Action();
    else
        Offer();
}

void DoAction::OnTriggerExit(hr::Collider& other) {
    // A nonzero clickListener_ means this point is the one offering the button. After Action, or
    // after another point has taken the button over, it is 0, and leaving this trigger must not
    // hide a button that now serves someone else.
    if (!other.GetGameObject().CompareTag("Player") || !clickListener_) return;
    Withdraw();
    if (hr::Button* button = actionButton.Get()) button->GetGameObject().SetActive(false);
}

void DoAction::OnDisable() {
    Withdraw();
}

void DoAction::Offer() {
    hr::Button& button = *actionButton;
    // Points can share one button. The others drop their listeners first, so that a click acts for
    // the point entered last and not for two overlapping ones.
    for (DoAction* point : GetEngine().FindObjectsOfType<DoAction>(true))
        if (point != this && point->actionButton == &button) point->Withdraw();
    // On a repeated entry without an exit the listener is still there; adding a second one would
    // lose the first one's id, and Withdraw could then no longer remove it.
    if (!clickListener_) {
        // The listener holds a handle instead of this, so a click that comes after the point is
        // gone does nothing.
        hr::Ref<DoAction> self(this);
        clickListener_ = button.onClick.AddListener([self] {
            if (DoAction* point = self.Get()) point->Action();
        });
    }
    if (auto* image = button.GetComponent<hr::Image>()) image->sprite = actionSprite;
    button.GetGameObject().SetActive(true);
    if (Tutorial)
        if (hr::GameObject* hint = button.GetGameObject().Child(0)) hint->SetActive(true);
}

void DoAction::Withdraw() {
    // Can be called repeatedly: without a listener it returns at once. The id is cleared even when
    // the button itself no longer exists.
    if (!clickListener_) return;
    if (hr::Button* button = actionButton.Get()) button->onClick.RemoveListener(clickListener_);
    clickListener_ = 0;
}

void DoAction::Action() {
    if (acting_) return;
    // Set before anything else happens, so a second click or entry returns at the check above. It
    // stays set while the task runs, and OnTriggerEnter reads it too.
    acting_ = true;
    Withdraw();
    GameManager& gm = Manager();
    for (const auto& child : ChildrenOf(GetGameObject()))
        if (hr::GameObject* c = child.Get()) c->SetActive(false);
    if (auto* indicator = GetComponent<hr::IndicatorTarget>()) indicator->SetEnabled(false);
    gm.CharacterControlsOff();

    // At most one camera set-up is used: a pose wins over a cutscene, a cutscene over the swings,
    // and the left swing over the right one. With none of them set the main camera is left as it
    // is.
    if (hr::GameObject* pose = cameraPosition.Get()) {
        gm.MainCameraOff();
        TakePose(*gm.mainCamera, *pose);
    } else if (hr::GameObject* scene = cutscene.Get()) {
        gm.MainCameraOff();
        scene->SetActive(true);
    } else if (cameraLeft || cameraRight) {
        gm.MainCameraOff();
        hr::GameObject& view = *gm.mainCamera;
        // The cast gives both branches of the conditional a common pointer type, as the two camera
        // classes are different components.
        hr::Component* swing = cameraLeft ? static_cast<hr::Component*>(view.GetComponent<CameraMoveLeft>())
                                          : view.GetComponent<CameraMoveRight>();
        if (swing)
            swing->SetEnabled(true);
        else
            hr::Log::Errorf("{}: the main camera has no {}", GetGameObject().Path(),
                            cameraLeft ? "CameraMoveLeft" : "CameraMoveRight");
    }

    if (playerHide) ShowPlayerBody(false);
    if (PositionSeter) SetPosition();
    if (actionSound) PlayOneShot(actionSound);
    if (hr::Button* button = actionButton.Get()) button->GetGameObject().SetActive(false);
    // Both ways end in ExecuteTask. With an animation, the task starts only after animationWait
    // seconds.
    if (!actionAnimation.empty())
        PlayAnimation();
    else
        ExecuteTask(task);
}

// Position and rotation are taken over separately, each under its own flag. PlayerMove is off
// while the transform is written and on again afterwards, whatever its state was before.
void DoAction::SetPosition() {
    hr::GameObject& who = *player;
    const hr::Transform& spot = PositionSeter->GetTransform();
    auto* move = who.GetComponent<PlayerMove>();
    if (move) move->SetEnabled(false);
    if (positionset) who.GetTransform().SetPosition(spot.Position());
    if (rotationset) who.GetTransform().SetRotation(spot.Rotation());
    if (move) move->SetEnabled(true);
}

void DoAction::PlayAnimation() {
    // A missing Animator costs only the animation: the coroutine below still starts, so the task
    // is not lost.
    if (hr::Animator* animator = PlayerAnimator()) animator->Play(actionAnimation);
    StartCoroutine(AnimationThenTask(), "PlayAnimation");
}

hr::Task DoAction::AnimationThenTask() {
    // The delay is the configured animationWait and not the length of the clip, so the two have to
    // be matched in the data.
    co_await hr::WaitSeconds(animationWait);
    ExecuteTask(task);
}

void DoAction::EnableDisable() {
    // Enabling comes first, so an object that is in both lists ends up inactive.
    hr::SetActiveAll(itemsToEnable, true);
    hr::SetActiveAll(itemsToDisable, false);
}

hr::Animator* DoAction::PlayerAnimator() const {
    hr::GameObject& who = *player;
    hr::Animator* animator = AnimatorOf(&who);
    // The error is logged here, which lets callers that can do without the Animator just test for
    // null.
    if (!animator) hr::Log::Errorf("{}: the player '{}' has no Animator", GetGameObject().Path(), who.Path());
    return animator;
}

void DoAction::ShowPlayerBody(bool shown) {
    const auto& children = player->Children();
    // The last child is left out: with four children, indices 0 to 2 are handled. Writing the test
    // as i + 1 < size also covers an empty list, where size - 1 would wrap round to a huge
    // unsigned number. Children without a SkinnedMeshRenderer of their own are passed over.
    for (std::size_t i = 0; i + 1 < children.size(); ++i)
        if (auto* mesh = children[i]->GetComponent<hr::SkinnedMeshRenderer>()) mesh->SetEnabled(shown);
}

void DoAction::RaiseOnEnd() {
    OnEnd.Invoke();
}

// --- the tasks ------------------------------------------------------------------------------------------

void DoAction::ExecuteTask(TaskType type) {
    // The cases all return, so the error at the end is reached only by a value that has no case.
    // No OnEnd is raised for such a value.
    switch (type) {
        case TaskType::none:
            EnableDisable();
            RaiseOnEnd();
            return;
        case TaskType::washHands:
            StartCoroutine(OnHandWash(), "OnHandWash");
            return;
        case TaskType::item_PickDrop:
            StartCoroutine(OnItemPickDrop(), "OnItemPickDrop");
            return;
        case TaskType::coffee:
            StartCoroutine(OnCoffee(), "OnCoffee");
            return;
        case TaskType::dressChange:
            StartCoroutine(OnDressChange(), "OnDressChange");
            return;
        case TaskType::shower:
            StartCoroutine(OnShower(), "OnShower");
            return;
        case TaskType::timer:
            StartCoroutine(OnTimer(), "OnTimer");
            return;
        case TaskType::catFood:
            StartCoroutine(OnCatFood(), "OnCatFood");
            return;
        case TaskType::chat:
            // Unlike the other tasks, this one raises no OnEnd here.
            Manager().Chatting();
            return;
        case TaskType::sit:
            StartCoroutine(Sit(), "Sit");
            return;
        case TaskType::Clean:
            StartCoroutine(OnClean(), "OnClean");
            return;
        case TaskType::CleanDreess:
            StartCoroutine(OnWash_Start_Colthes(), "OnWash_Start_Colthes");
            return;
        case TaskType::WashingMachineOn:
            StartCoroutine(OnWash_Machines(), "OnWash_Machines");
            return;
    }
    hr::Log::Errorf("{}: DoAction has no task {}; nothing is done", GetGameObject().Path(),
                    static_cast<int>(type));
}

hr::Task DoAction::OnHandWash() {
    // Held as a handle because it is used again after a wait. The task takes 7 seconds in all: 4
    // with the flag set and 3 after it is cleared, before OnEnd.
    hr::Ref<hr::Animator> animator = PlayerAnimator();
    animator->SetBool("washhand", true);
    co_await hr::WaitSeconds(4.0);
    animator->SetBool("washhand", false);
    co_await hr::WaitSeconds(3.0);
    RaiseOnEnd();
}

hr::Task DoAction::OnCoffee() {
    SetActive(coffee, true);
    SetActive(coffeeMesh, true);
    co_await hr::WaitSeconds(3.5);
    SetActive(coffee, false);  // the cup stays
    co_await hr::WaitSeconds(0.5);
    RaiseOnEnd();
}

hr::Task DoAction::OnDressChange() {
    // For a family member only the effect is shown: 1.5 seconds of particles and a pause of 0.5,
    // then OnEnd. The saved outfit and the player's avatar below are not touched.
    if (dadDress || boyDress || girlDress) {
        SetActive(dressParticle, true);
        co_await hr::WaitSeconds(1.5);
        SetActive(dressParticle, false);
        co_await hr::WaitSeconds(0.5);
        RaiseOnEnd();
        co_return;
    }
    co_await hr::WaitSeconds(1.0);
    Manager().FadeInOut();
    co_await hr::WaitSeconds(1.0);  // the fade is fully dark now
    hr::GameObject& who = *player;
    // The avatar can sit on the player object itself or on one of its children; the object is
    // tried first.
    Player* avatar = who.GetComponent<Player>();
    if (!avatar) avatar = who.GetComponentInChildren<Player>(true);
    // Saved even if no avatar is found. OnEnd is raised in that case as well, so the chain does
    // not hang on a missing avatar.
    SavedData::SetFormal(1);
    if (avatar) {
        avatar->SetEquippedFormal(dressNumber);
        avatar->ApplySelectedTextures();
    } else {
        hr::Log::Errorf("{}: the player '{}' has no Player avatar to dress", GetGameObject().Path(),
                        who.Path());
    }
    RaiseOnEnd();
}

hr::Task DoAction::OnShower() {
    SetActive(showerParticle, true);
    co_await hr::WaitSeconds(4.0);
    SetActive(showerParticle, false);
    RaiseOnEnd();
}

hr::Task DoAction::OnTimer() {
    // The item lists are switched at the start of this task, before the countdown, and not at its
    // end.
    EnableDisable();
    if (hr::GameObject* oven = baker.Get()) {
        if (auto* trigger = oven->GetComponent<DoorTrigger>())
            trigger->DoorClose();
        else
            hr::Log::Errorf("{}: the baker '{}' has no DoorTrigger", GetGameObject().Path(), oven->Path());
        oven->SetActive(false);
        // Waited only when there is a baker. With timerTime 10 and bakerOpen set, the whole task
        // takes 2 + 10.5 + 2 = 14.5 seconds; without a baker it takes 10.5.
        co_await hr::WaitSeconds(2.0);
    }
    TimeManager& countdown = *timer;
    countdown.GetGameObject().SetActive(true);
    countdown.SetDuration(timerTime);
    // The countdown's callback gets a handle, so it does nothing if the timer object is gone by
    // then. It is registered before Begin, so that the end of even a very short countdown is not
    // missed.
    hr::Ref<TimeManager> shown(&countdown);
    countdown.OnEnd([shown] {
        if (TimeManager* t = shown.Get()) t->GetGameObject().SetActive(false);
    });
    countdown.Begin();
    // This coroutine keeps its own time and does not wait for the callback. The extra half second
    // lets the countdown finish and hide itself before the task goes on.
    co_await hr::WaitSeconds(timerTime + 0.5);
    if (baker && bakerOpen) {
        baker->SetActive(true);
        co_await hr::WaitSeconds(2.0);
    }
    RaiseOnEnd();
}

hr::Task DoAction::OnCatFood() {
    // The short variant pours nothing: it waits, switches the item lists and ends. The long
    // variant below does not use the item lists.
    if (NotcatFoodBox) {
        co_await hr::WaitSeconds(0.6);
        EnableDisable();
        RaiseOnEnd();
        co_return;
    }
    // Copied once, so the loop that drops the pieces and the loop that freezes them go through the
    // same list in spite of the waits between them.
    std::vector<hr::Ref<hr::GameObject>> pieces = ChildrenOf(*catFood);
    for (const auto& piece : pieces) {
        co_await hr::WaitSeconds(0.3);
        SetActive(piece, true);  // it falls under physics
    }
    // The last piece has only this time to fall before it is frozen. With ten pieces the task
    // takes 10 * 0.3 + 0.24 + 0.5 = 3.74 seconds.
    co_await hr::WaitSeconds(0.24);
    for (const auto& piece : pieces)
        if (auto* body = piece->GetComponent<hr::Rigidbody>())
            body->isKinematic = true;  // frozen where it lies
    co_await hr::WaitSeconds(0.5);
    SetActive(catFoodBox, false);
    SetActive(catFoodBowl, true);
    // Deactivating the parent hides all the loose pieces at once, after the bowl has taken their
    // place.
    SetActive(catFood, false);
    RaiseOnEnd();
}

hr::Task DoAction::Sit() {
    // The chair is optional. With one the task takes 3 seconds (1 + 0.5 + 1.5), without one 2.
    if (hr::GameObject* seat = chair.Get()) {
        SlideChairBack(*seat, GetGameObject());
        co_await hr::WaitSeconds(1.0);
    }
    hr::GameObject& who = *player;
    // The CharacterController, if colliderOff is set, and PlayerMove are switched off before the
    // position is written, so that they do not work against the jump onto the seat. Neither is
    // switched on again here.
    if (colliderOff)
        if (auto* body = who.GetComponent<hr::CharacterController>()) body->SetEnabled(false);
    if (auto* move = who.GetComponent<PlayerMove>()) move->SetEnabled(false);  // standing up is another's job
    who.GetTransform().SetPosition(sittingPosition->GetTransform().Position());
    who.GetTransform().SetRotation(sittingPosition->GetTransform().Rotation());
    hr::Ref<hr::Animator> animator = PlayerAnimator();
    co_await hr::WaitSeconds(0.5);
    animator->SetTrigger("Sit");
    co_await hr::WaitSeconds(1.5);
    RaiseOnEnd();
}

hr::Task DoAction::OnClean() {
    Manager().CharacterControlsOff();
    hr::Ref<hr::Animator> animator = PlayerAnimator();
    animator->Play(CleanAnimation);
    SetActive(Dustparticles, true);
    SpriteFade->SetEnabled(true);  // the dirt fades out
    // The wait follows the length of the state named by CleanAnimation, so another animation needs
    // no change here.
    co_await hr::WaitSeconds(animator->StateLength(CleanAnimation));
    SetActive(Dustparticles, false);
    // The controls come back before OnEnd and without a look at joyStickoff.
    Manager().CharacterControlsOn();
    RaiseOnEnd();
}

hr::Task DoAction::OnWash_Start_Colthes() {
    // The controls stay off when this task ends; OnNextCheckpoint decides whether they return.
    Manager().CharacterControlsOff();
    // Open and Close are kept opposite to each other. OnWash_Machines sets the reverse pair to
    // shut the door.
    WashDoorAnimator->SetBool("Open", true);
    WashDoorAnimator->SetBool("Close", false);
    co_await hr::WaitSeconds(1.0);
    RaiseOnEnd();
}

hr::Task DoAction::OnWash_Machines() {
    // Bubbles and drum are only started here and keep running after OnEnd.
    SetActive(BubblesParticles, true);
    DreesRoter->SetEnabled(true);  // the drum spins
    Manager().CharacterControlsOff();
    WashDoorAnimator->SetBool("Open", false);
    WashDoorAnimator->SetBool("Close", true);
    co_await hr::WaitSeconds(0.5);
    Manager().CharacterControlsOn();
    RaiseOnEnd();
}

// --- picking up and putting down --------------------------------------------------------------------------

hr::Task DoAction::OnItemPickDrop() {
    // The steps run strictly one after another: the player's gesture, the other character's
    // gesture, the first item's move, then the second item's. A missing Animator skips its
    // gesture, but the items still move.
    co_await PlayerGesture(PlayerAnimator());
    if (hr::GameObject* other = otherPlayer.Get()) {
        hr::Animator* animator = AnimatorOf(other);
        if (!animator)
            hr::Log::Errorf("{}: the other player '{}' has no Animator", GetGameObject().Path(),
                            other->Path());
        co_await OtherGesture(animator);
    }
    if (pointer)
        if (hr::GameObject* marker = myPointer.Get()) GetEngine().Destroy(marker);

    // Keeping the world position stops the item from jumping when its parent changes; CarryItem
    // then glides it over.
    item->SetParent(itemDestination.Get(), /*worldPositionStays=*/true);
    co_await CarryItem(item, itemDestination, itemWait, elapsedTime);
    // The second item starts only when the first has finished, so the times add up: itemWait 1 and
    // otherItemWait 0.5 give 1.5 seconds.
    if (otherItem) {
        otherItem->SetParent(otherItemDestination.Get(), true);
        co_await CarryItem(otherItem, otherItemDestination, otherItemWait, otherElapsedTime);
    }

    if (release) {
        hr::Animator* animator = PlayerAnimator();
        // The last argument asks for the put-down gesture, whatever drop says, because this is the
        // release after the move.
        const char* gesture = HandTrigger(twoHands, rightHand, leftHand, true);
        if (animator && gesture) animator->SetTrigger(gesture);
    }
    if (otherPlayer && otherPlayer_release) {
        // A second character carrying a tray has no put-down of its own.
        hr::Animator* animator = AnimatorOf(otherPlayer.Get());
        const char* gesture = HandTrigger(false, otherPlayer_rightHand, otherPlayer_leftHand, true);
        if (animator && gesture) animator->SetTrigger(gesture);
    }

    if (cameraLeft || cameraRight) {
        co_await hr::WaitSeconds(0.5);
        hr::GameObject& view = *Manager().mainCamera;
        // Both swings are switched off without asking which one was used. The camera is fetched
        // only after the wait, so no reference to it is held across the pause.
        if (auto* right = view.GetComponent<CameraMoveRight>()) right->SetEnabled(false);
        if (auto* left = view.GetComponent<CameraMoveLeft>()) left->SetEnabled(false);
    }
    RaiseOnEnd();
}

hr::Task DoAction::PlayerGesture(hr::Animator* found) {
    hr::Ref<hr::Animator> animator(found);
    if (!found) co_return;
    const char* gesture = HandTrigger(twoHands, rightHand, leftHand, drop);
    // Without a hand gesture only the watering can is left to animate, and its trigger is fired
    // without a wait.
    if (!gesture) {
        if (wateringCan) animator->SetTrigger(drop ? "wateringEnd" : "wateringStart");
        co_return;
    }
    // Putting down does not wait, so the item starts to move at once. Picking up waits for the
    // hand to arrive: 1 second for the low states, 0.5 for the normal triggers. The low states
    // exist for one hand only, so twoHands takes the normal way, and rightHand wins over the left.
    if (drop) {
        animator->SetTrigger(gesture);
    } else if (low && !twoHands) {
        animator->Play(rightHand ? "Player_PickRight_Low" : "Player_PickLeft_Low");
        co_await hr::WaitSeconds(1.0);
    } else {
        animator->SetTrigger(gesture);
        co_await hr::WaitSeconds(0.5);
    }
}

hr::Task DoAction::OtherGesture(hr::Animator* found) {
    hr::Ref<hr::Animator> animator(found);
    const char* gesture =
        HandTrigger(otherPlayer_twoHands, otherPlayer_rightHand, otherPlayer_leftHand, otherPlayer_drop);
    // Either a missing Animator or no chosen hand ends the gesture without a wait.
    if (!found || !gesture) co_return;
    animator->SetTrigger(gesture);
    if (!otherPlayer_drop) co_await hr::WaitSeconds(0.5);
}

// The handles are copied into the coroutine, but elapsed is a reference, so the caller must pass
// something that outlives the waits; both calls pass members, which DumpRuntime can then show. It
// is not reset here, so a value already at seconds means no movement. With seconds 0 the item is
// only given its new parent and stays where it was.
hr::Task DoAction::CarryItem(hr::Ref<hr::GameObject> carried, hr::Ref<hr::GameObject> destination,
                             float seconds, float& elapsed) {
    // An exponential approach: each frame a fraction of what is left, never snapped onto the spot.
    while (elapsed < seconds) {
        float dt = GetEngine().time.deltaTime;
        // At 50 frames a second the fraction is 0.02 * 4 = 0.08, so about 1.5 % of the way is left
        // after one second (0.92 to the power 50). The cap matters for frames longer than 0.25
        // seconds: 0.5 would give 2 and overshoot the target.
        CarryStep(carried->GetTransform(), destination->GetTransform(), std::min(dt * 4.0f, 1.0f));
        elapsed += dt;
        co_await hr::EndOfFrame();
    }
}

// --- moving the chain on --------------------------------------------------------------------------------

void DoAction::AfterTask() {
    // No method here calls AfterTask when a task ends; it is registered as an operation, so OnEnd
    // alone does not move the chain on.
    StartCoroutine(OnNextCheckpoint(), "OnNextCheckpoint");
}

hr::Task DoAction::OnNextCheckpoint() {
    GameManager& gm = Manager();
    // IsSet separates a link that was configured from one left empty. If the configured object no
    // longer exists, that is an error and must not count as completing the level.
    if (nextCheckpoint.IsSet()) {
        co_await hr::NextFrame();
        if (hr::GameObject* next = nextCheckpoint.Get())
            next->SetActive(true);
        else
            hr::Log::Errorf("{}: DoAction's next checkpoint is gone; the chain stops here",
                            GetGameObject().Path());
    } else {
        gm.LevelComplete();  // this was the level's last link
    }
    if (playerShow) ShowPlayerBody(true);
    if (needCameralerp) {
        // Only the turn about the vertical axis is taken over, so the player stays upright: angles
        // of (10, 90, 5) become (0, 90, 0).
        float yaw = hr::NormalizeDegrees(hr::EulerFromQuat(rotationSet->GetTransform().Rotation()).y);
        player->GetTransform().SetRotation(hr::QuatFromEuler({0.0f, yaw, 0.0f}));
        if (auto* camera = gm.mainCamera->GetComponent<MainCamera>()) {
            camera->PositionSet = false;
            // Started on the camera's component and not on this one, because this object is
            // destroyed a few lines below while the camera is still gliding. PositionSet is
            // cleared before the start.
            camera->StartCoroutine(camera->MoveCamera(), "MoveCamera");
        } else {
            hr::Log::Errorf("{}: the main camera has no MainCamera to glide back", GetGameObject().Path());
            // Without a glide the controls are given back directly, so the player is not left
            // stuck. joyStickoff is consulted only when needCameralerp is not set.
            gm.CharacterControlsOn();
        }
    } else if (!joyStickoff) {
        gm.CharacterControlsOn();
    }
    // Has to stay last, as it destroys the object that this coroutine runs on.
    GetEngine().Destroy(&GetGameObject());
}

void DoAction::DumpRuntime(nlohmann::json& out) const {
    auto path = [](const hr::Ref<hr::GameObject>& o) {
        // A reference that is empty, or whose object is gone, is written as null.
        return o ? nlohmann::json(o->Path()) : nlohmann::json(nullptr);
    };
    out["player"] = path(player);
    out["myPointer"] = path(myPointer);
    out["acting"] = acting_;
    // Derived from the listener id, where 0 stands for not offering.
    out["offering"] = clickListener_ != 0;
    out["elapsedTime"] = elapsedTime;
    out["otherElapsedTime"] = otherElapsedTime;
}

}  // namespace game
