/*
 * Trigger events record whether the player is in the volume and show or hide the pick button; a
 * press leads through the click listener to PickOrDropItem, which checks that record and starts
 * the Picking coroutine. The coroutine does the timed steps, while Update moves the carried item
 * once Pick is set. picking_ is set for good by the first accepted press, and the sequence ends by
 * destroying the spot's object.
 */
#include "game/activities/PickDropitem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/SoundManager.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr double kAfterDrop = 1.0;  // seconds from the item in place to the controls back
constexpr float kGlideRate = 2.0f;  // fraction of the remaining way per second

const hr::TypeRegistration<PickDropitem> kPickDropitem("PickDropitem", [](hr::TypeBuilder<PickDropitem>& t) {
    t.Field("Next", &PickDropitem::Next);
    t.Field("ButtonSprite", &PickDropitem::ButtonSprite);
    t.Field("PickedItem", &PickDropitem::PickedItem);
    t.Field("DropItem", &PickDropitem::DropItem);
    t.Field("Pick", &PickDropitem::Pick);
    t.Field("anim", &PickDropitem::anim);
    t.Field("DelayOnOff", &PickDropitem::DelayOnOff);
    t.Field("ExtraDelay", &PickDropitem::ExtraDelay);
    t.Field("pickButn", &PickDropitem::pickButn);
    t.Field("Right", &PickDropitem::Right);
    t.Field("left", &PickDropitem::left);
    t.Field("OtherPlayerAnimaton", &PickDropitem::OtherPlayerAnimaton);
    t.Field("otherPlayer", &PickDropitem::otherPlayer);
    t.Field("Animatin", &PickDropitem::Animatin);
    t.Field("PlayerRotation", &PickDropitem::PlayerRotation);
    t.Operation("PickOrDropItem", &PickDropitem::PickOrDropItem);
});

}  // namespace

void PickDropitem::Start() {
    // The listener is held by the button, so it captures a handle rather than `this` and does
    // nothing if the handle no longer resolves.
    hr::Ref<PickDropitem> self(this);
    clickListener_ = WirePickButton(
        pickButn, ButtonSprite,
        [self] {
            if (PickDropitem* point = self.Get()) point->PickOrDropItem();
        },
        GetGameObject());
}

void PickDropitem::OnDestroy() {
    // The button can serve other spots too, so this spot takes off its own listener, using the id
    // kept from Start.
    UnwirePickButton(pickButn, clickListener_);
}

void PickDropitem::OnTriggerStay(hr::Collider& other) {
    // Once picking_ is set, trigger events are ignored; otherwise a further stay event would show
    // the button that PickOrDropItem has just hidden.
    if (!IsPlayer(other) || picking_) return;
    playerInside_ = true;
    ShowButton(true);
}

void PickDropitem::OnTriggerExit(hr::Collider& other) {
    if (!IsPlayer(other) || picking_) return;
    playerInside_ = false;
    ShowButton(false);
}

void PickDropitem::ShowButton(bool shown) {
    hr::Button* button = pickButn.Get();
    if (!button) return;
    // A button shared by several spots shows the sprite of the spot the player stands in.
    if (shown)
        if (auto* image = button->GetComponent<hr::Image>()) image->sprite = ButtonSprite;
    button->GetGameObject().SetActive(shown);
}

void PickDropitem::PickOrDropItem() {
    // A shared button serves the spot the player stands in, and each spot picks once.
    if (picking_ || !playerInside_) return;
    // The controller is looked up before picking_ is set, so a press that finds none leaves the
    // spot ready for another.
    GameManager* gm = LevelController(GetGameObject());
    if (!gm) return;
    picking_ = true;
    ClickSound();
    gm->CharacterControlsOff();
    SetBoxCollider(GetGameObject(), false);
    ShowButton(false);
    // The turn happens at once, before the camera moves; if either object is absent the player
    // keeps its rotation.
    if (hr::GameObject* turn = PlayerRotation.Get())
        if (hr::GameObject* player = gm->player.Get())
            player->GetTransform().SetRotation(turn->GetTransform().Rotation());
    StartCoroutine(Picking(), "Picking");
}

// The timed part of the pick. With DelayOnOff 1.5 the item is carried for 1.5 s, and the controls
// return kAfterDrop later, 2.5 s after the item appeared; the camera moves come before that count
// starts.
hr::Task PickDropitem::Picking() {
    GameManager& gm = *GameManager::Instance();
    co_await CameraMovesFirst(&gm, Right, left, &GetGameObject());
    SetObjectActive(PickedItem, true);
    // From here on Update glides the item, so Pick is set only after the camera moves are over.
    Pick = true;
    if (hr::Animator* animator = AnimatorOf(gm.player.Get()); animator && !anim.empty()) animator->Play(anim);
    if (OtherPlayerAnimaton) {
        if (hr::Animator* animator = AnimatorOf(otherPlayer.Get()))
            animator->Play(Animatin);
        else
            hr::Log::Errorf("{}: the other player has no Animator", GetGameObject().Path());
    }
    co_await hr::WaitSeconds(DelayOnOff);
    SetObjectActive(PickedItem, false);
    SetObjectActive(DropItem, true);
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayPickSound();
    co_await hr::WaitSeconds(kAfterDrop);
    gm.CharacterControlsOn();
    SetObjectActive(Next, true);
    // This comes last because it removes the object that the running coroutine belongs to; Next
    // and the controls have been handed over by then.
    GetEngine().Destroy(&GetGameObject());
}

void PickDropitem::Update() {
    if (!Pick) return;
    hr::GameObject* item = PickedItem.Get();
    hr::GameObject* place = DropItem.Get();
    // The step is a share of the way still left: a frame of 0.02 s gives 2 × 0.02 = 0.04 of it, so
    // the item slows down as it nears its place.
    if (item && place)
        GlideStep(item->GetTransform(), place->GetTransform(), kGlideRate * GetEngine().time.deltaTime);
}

void PickDropitem::DumpRuntime(nlohmann::json& out) const {
    out["playerInside"] = playerInside_;
    out["picking"] = picking_;
}

}  // namespace game
