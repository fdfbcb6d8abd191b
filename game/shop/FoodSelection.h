// FoodSelection: the food counter inside a level. Walking into its trigger volume stops the player
// and opens the panel of food cards, each with a price, a coin button and a video button. Choosing a
// food shows it on the counter and the order button; an owned food is free, and a food asked for with
// a video is shown at once (ownership is saved only once the video is watched). The order button
// closes the panel, hands play back, shows the next checkpoint and removes the counter. Food i is
// owned when the saved key "Food_" followed by i holds 1.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One card of the panel.
struct Food {
    hr::Ref<hr::GameObject> foodObject;  // the food shown on the counter
    hr::Ref<hr::Text> priceText;
    int foodPrice = 0;  // coins
    hr::Ref<hr::Button> buyWithCoins;
    hr::Ref<hr::Button> buyWithVideo;
};

class FoodSelection : public hr::Component {
public:
    hr::Ref<hr::GameObject> nextCheckpoint;
    bool joyStickoff = false;               // leave the joystick off at the end
    hr::Ref<hr::GameObject> PositionSeter;  // optional: her place at the counter
    bool positionset = false;
    bool rotationset = false;
    hr::Ref<hr::GameObject> cameraPosition;   // optional: the camera's place
    hr::Ref<hr::Image> foodSelection;         // the panel
    const hr::Sprite* buyImage = nullptr;     // coin button face of a food not owned
    const hr::Sprite* selectImage = nullptr;  // and of one owned
    hr::Ref<hr::Button> OrderDon;             // finishes the order
    std::vector<Food> foods;
    std::vector<hr::Ref<hr::GameObject>> itemsToEnable;
    std::vector<hr::Ref<hr::GameObject>> itemsToDisable;
    hr::Ref<hr::GameObject> player;  // the one who walked in
    int selectedIndex = 0;

    // A card's coin button: an owned food is served at once; another is bought when the coins reach
    // its price (else the not-enough-coins popup).
    void BoughtWithCoins(int index);
    // A card's video button: the food is served at once and owned once the video is watched.
    void BoughtWithVideo(int index);
    // The order button.
    void FoodBoughtSuccess();
    bool IsFoodUnlocked(int index);
    // Saves food `index` as owned; false when the store refused.
    bool BuyFood(int index);
    void EnableFood(int index);
    // The video was watched: the popup, whose button saves the food.
    void FoodBought();
    void FoodVideoBought();
    // The counter opens.
    void Action();
    // itemsToEnable on, then itemsToDisable off.
    void EnableDisable();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;

    // "Food_" followed by the index.
    static std::string KeyOf(int index);

private:
    // The card at `index`, or null (reported) when the panel has none there.
    Food* Card(int index);
    void ShowOrderButton();
};

}  // namespace game
