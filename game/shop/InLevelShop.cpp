/*
 * Holds the steps that open and close a counter inside a level, plus the card and ownership
 * helpers used around them. OpenShop and CloseShop mirror each other: controls and main camera go
 * off in the first and come back in the second. The functions keep no state of their own; they
 * look up the GameManager on each call and skip what depends on it when there is none.
 */
#include "game/shop/InLevelShop.h"

#include "engine/hud/IndicatorTarget.h"
#include "game/data/SavedData.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/player/PlayerMove.h"
#include "game/presentation/ScaleTween.h"

namespace game {

void OpenShop(hr::GameObject& shop, const ShopStop& stop, hr::GameObject* panel) {
    for (hr::GameObject* child : shop.Children())
        child->SetActive(false);
    if (auto* arrow = shop.GetComponent<hr::IndicatorTarget>()) arrow->SetEnabled(false);
    GameManager* gm = GameManager::Instance().Get();
    if (gm) gm->CharacterControlsOff();
    // The camera moves only when both a place and a manager exist, because the camera object is
    // reached through the manager.
    if (stop.cameraPosition && gm) {
        gm->MainCameraOff();
        if (hr::GameObject* camera = gm->mainCamera.Get()) TakePose(*camera, *stop.cameraPosition);
    }
    if (stop.PositionSeter && stop.player) {
        hr::Transform& body = stop.player->GetTransform();
        auto* move = stop.player->GetComponent<PlayerMove>();
        // PlayerMove is off only while the pose is written and is switched on again straight
        // after; the controls turned off above stay off until CloseShop.
        if (move) move->SetEnabled(false);
        if (stop.positionset) body.SetPosition(stop.PositionSeter->GetTransform().Position());
        if (stop.rotationset) body.SetRotation(stop.PositionSeter->GetTransform().Rotation());
        if (move) move->SetEnabled(true);
    }
    if (gm) gm->ShowCoins();
    // Shown last, so the panel ends up visible even if it is one of the children hidden at the
    // start.
    if (panel) panel->SetActive(true);
}

void CloseShop(hr::GameObject& shop, hr::GameObject* panel, bool cameraBack,
               const std::vector<hr::Ref<hr::GameObject>>& itemsToEnable,
               const std::vector<hr::Ref<hr::GameObject>>& itemsToDisable,
               const hr::Ref<hr::GameObject>& nextCheckpoint, bool joyStickoff) {
    if (panel) panel->SetActive(false);
    GameManager* gm = GameManager::Instance().Get();
    if (cameraBack && gm) gm->MainCameraOn();
    SwitchItems(itemsToEnable, itemsToDisable);
    // Done after SwitchItems, so the checkpoint ends up active even if it is also listed in
    // itemsToDisable.
    SetObjectActive(nextCheckpoint, true);
    if (!joyStickoff && gm) gm->CharacterControlsOn();
    // Must stay last: the lists and the checkpoint are references, and FoodSelection passes its
    // own members, which belong to the object destroyed here.
    shop.GetEngine().Destroy(&shop);
}

void SwitchItems(const std::vector<hr::Ref<hr::GameObject>>& itemsToEnable,
                 const std::vector<hr::Ref<hr::GameObject>>& itemsToDisable) {
    hr::SetActiveAll(itemsToEnable, true);
    // Disabling runs second, so an object in both lists ends up off.
    hr::SetActiveAll(itemsToDisable, false);
}

void ShowCard(hr::Text* priceText, int price, hr::Button* coins, hr::Button* video, bool owned,
              const hr::Sprite* buy, const hr::Sprite* select) {
    if (priceText) {
        priceText->SetText(std::to_string(price));
        priceText->GetGameObject().SetActive(!owned);
    }
    if (coins) {
        if (auto* face = coins->GetGameObject().GetComponent<hr::Image>())
            face->sprite = owned ? select : buy;
        // The coin button stays pressable for an owned item too, because that press is how
        // FoodSelection serves it free.
        coins->SetInteractable(true);
    }
    if (video) video->SetInteractable(!owned);
}

void SetVideoPulse(hr::Button* video, bool on) {
    if (!video) return;
    if (auto* pulse = video->GetGameObject().GetComponent<ScaleTween>()) pulse->SetEnabled(on);
}

void CloseCard(hr::Button* coins, hr::Button* video) {
    if (coins) coins->SetInteractable(false);
    if (video) video->SetInteractable(false);
}

bool OwnedItem(const std::string& key, const char* reader) {
    // Only an exact 1 counts: a missing key falls back to 0, and a saved 2 is not ownership
    // either.
    return SavedInt(key, reader).value_or(0) == 1;
}

void PurchaseNotSaved() {
    if (GameManager* gm = GameManager::Instance().Get())
        gm->ShowMessagePopup(gm->videoNotAvailble, SavedData::UnlockNotSaved, [] {
            // The manager is looked up again when the button is pressed, as it may have gone since
            // the popup opened.
            if (GameManager* g = GameManager::Instance().Get()) g->HideVideoWatch();
        });
}

}  // namespace game
