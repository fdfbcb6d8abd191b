/*
 * A button press calls PickDrop, which guards against repeats and starts PickDropRoutine; the
 * routine takes the controls, changes the carrier's animator flags, swaps objects and gives the
 * controls back. Trigger events do no more than record who the player is, and do not decide
 * whether a press counts. Update glides the tray while Pick is set. The object destroys itself at
 * the end, so Next has to be activated before that.
 */
#include "game/activities/PickTray.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

constexpr double kAfterDrop = 1.0;  // seconds from the tray in place to the next link
constexpr float kGlideRate = 2.0f;  // fraction of the remaining way per second

const hr::TypeRegistration<PickTray> kPickTray("PickTray", [](hr::TypeBuilder<PickTray>& t) {
    t.Field("Next", &PickTray::Next);
    t.Field("ButtonSprite", &PickTray::ButtonSprite);
    t.Field("Pickeditem", &PickTray::Pickeditem);
    t.Field("DropItem", &PickTray::DropItem);
    t.Field("EnableObjects", &PickTray::EnableObjects);
    t.Field("DisableObjects", &PickTray::DisableObjects);
    t.Field("DropTray", &PickTray::DropTray);
    t.Field("Right", &PickTray::Right);
    t.Field("Left", &PickTray::Left);
    t.Field("Character", &PickTray::Character);
    t.Field("TwoHands", &PickTray::TwoHands);
    t.Field("Pick", &PickTray::Pick);
    t.Field("pickButn", &PickTray::pickButn);
    t.Field("DelayOnOff", &PickTray::DelayOnOff);
    t.Field("ExtraDelay", &PickTray::ExtraDelay);
    t.Operation("PickDrop", &PickTray::PickDrop);
    t.Operation("Enables", &PickTray::Enables);
    t.Operation("Disables", &PickTray::Disables);
});

}  // namespace

void PickTray::Start() {
    // The click listener captures a handle, not `this`, so a click that arrives after the spot is
    // gone does nothing.
    hr::Ref<PickTray> self(this);
    clickListener_ = WirePickButton(
        pickButn, ButtonSprite,
        [self] {
            if (PickTray* spot = self.Get()) spot->PickDrop();
        },
        GetGameObject());
}

void PickTray::OnDestroy() {
    // Takes off the listener that Start registered, identified by the id it returned.
    UnwirePickButton(pickButn, clickListener_);
}

void PickTray::OnTriggerStay(hr::Collider& other) {
    if (IsPlayer(other)) Character = &other.GetGameObject();
}

// Leaving records the player instead of clearing Character, so a press made outside the volume
// still finds the last player seen.
void PickTray::OnTriggerExit(hr::Collider& other) {
    if (IsPlayer(other)) Character = &other.GetGameObject();
}

void PickTray::PickDrop() {
    if (picking_) return;  // a second press while carrying would run the step twice
    picking_ = true;
    ClickSound();
    SetBoxCollider(GetGameObject(), false);
    StartCoroutine(PickDropRoutine(), "PickDrop");
}

hr::Task PickTray::PickDropRoutine() {
    GameManager* found = LevelController(GetGameObject());
    if (!found) co_return;
    GameManager& gm = *found;
    gm.CharacterControlsOff();
    co_await CameraMovesFirst(&gm, Right, Left, &GetGameObject());
    SetObjectActive(Pickeditem, true);
    Pick = true;
    // Pressed before the player ever stood in the volume: the controlled character carries it.
    hr::GameObject* carrier = Character ? Character.Get() : gm.player.Get();
    if (hr::Animator* animator = AnimatorOf(carrier)) {
        // Putting down clears both flags, so this step need not know how the tray was held;
        // TwoHands matters only when picking up, where it selects the one flag to set.
        if (DropTray) {
            animator->SetBool("tray", false);
            animator->SetBool("TwoHandsTray", false);
        } else {
            animator->SetBool(TwoHands ? "TwoHandsTray" : "tray", true);
        }
    } else {
        hr::Log::Errorf("{}: no character with an Animator carries the tray", GetGameObject().Path());
    }
    co_await hr::WaitSeconds(DelayOnOff);
    // The order settles overlaps: an object in both lists ends up off, and if Pickeditem or
    // DropItem is also listed, the two calls after these decide its state.
    Enables();
    Disables();
    SetObjectActive(Pickeditem, false);
    SetObjectActive(DropItem, true);
    co_await hr::WaitSeconds(kAfterDrop);
    // Next is active before the controls return, so the following link is already in place when
    // the player can move.
    SetObjectActive(Next, true);
    gm.CharacterControlsOn();
    GetEngine().Destroy(&GetGameObject());
}

void PickTray::Update() {
    if (!Pick) return;
    hr::GameObject* item = Pickeditem.Get();
    hr::GameObject* place = DropItem.Get();
    // The glide needs both objects; at 0.02 s per frame it covers 2 × 0.02 = 0.04 of the remaining
    // way, so the steps shrink near the end.
    if (item && place)
        GlideStep(item->GetTransform(), place->GetTransform(), kGlideRate * GetEngine().time.deltaTime);
}

void PickTray::Enables() {
    hr::SetActiveAll(EnableObjects, true);
}

void PickTray::Disables() {
    hr::SetActiveAll(DisableObjects, false);
}

}  // namespace game
