// What the in-level dress and food purchases (DressSelection, FoodSelection) share: stopping the
// player at the counter, showing a card's price and buttons, and handing play back afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Where the player and the camera stand while she chooses.
struct ShopStop {
    hr::GameObject* player = nullptr;          // the one who walked in
    hr::GameObject* PositionSeter = nullptr;   // optional: her place at the counter
    bool positionset = false;                  // take its position
    bool rotationset = false;                  // take its rotation
    hr::GameObject* cameraPosition = nullptr;  // optional: the camera's place
};

// The counter opens: the shop's children (its marker) and its off-screen arrow go, the joystick goes,
// the camera and the player take their places (her movement off around the jump), the coins and the
// panel show.
void OpenShop(hr::GameObject& shop, const ShopStop& stop, hr::GameObject* panel);

// The choice is made: the panel goes, the follow camera comes back (when `cameraBack`), the level's
// items switch (enable, then disable), the next link appears, the joystick comes back unless
// `joyStickoff`, and the shop removes itself.
void CloseShop(hr::GameObject& shop, hr::GameObject* panel, bool cameraBack,
               const std::vector<hr::Ref<hr::GameObject>>& itemsToEnable,
               const std::vector<hr::Ref<hr::GameObject>>& itemsToDisable,
               const hr::Ref<hr::GameObject>& nextCheckpoint, bool joyStickoff);

// The level's items: `itemsToEnable` on, then `itemsToDisable` off.
void SwitchItems(const std::vector<hr::Ref<hr::GameObject>>& itemsToEnable,
                 const std::vector<hr::Ref<hr::GameObject>>& itemsToDisable);

// A card as the counter opens: its price (hidden once owned), the coin button's face (`select` once
// owned, else `buy`) and interactable, the video button interactable only while not owned.
void ShowCard(hr::Text* priceText, int price, hr::Button* coins, hr::Button* video, bool owned,
              const hr::Sprite* buy, const hr::Sprite* select);

// Switches the pulse (a ScaleTween) of a card's video button.
void SetVideoPulse(hr::Button* video, bool on);

// Both of a card's buttons non-interactable: the item is bought.
void CloseCard(hr::Button* coins, hr::Button* video);

// A saved ownership flag: the key holds 1. Another kind of value is reported (naming `reader`).
bool OwnedItem(const std::string& key, const char* reader);

// The popup for a purchase the store refused to keep.
void PurchaseNotSaved();

}  // namespace game
