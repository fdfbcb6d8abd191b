/*
 * Turns a menu button's price into one food object, then closes the menu and sets the player's
 * carrying state, with the two level flags choosing the price table.
 */
#include "game/activities/BuyFood.h"

#include "engine/serial/Registry.h"
#include "game/activities/ActivitySteps.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/tasks/Characters.h"

namespace game {
namespace {

const hr::TypeRegistration<BuyFood> kBuyFood("BuyFood", [](hr::TypeBuilder<BuyFood>& t) {
    t.Field("ChezBurger", &BuyFood::ChezBurger);
    t.Field("ZingerBurger", &BuyFood::ZingerBurger);
    t.Field("Pizza", &BuyFood::Pizza);
    t.Field("DoubleChezBurger", &BuyFood::DoubleChezBurger);
    t.Field("DoubleZingerBurger", &BuyFood::DoubleZingerBurger);
    t.Field("DoublePizza", &BuyFood::DoublePizza);
    t.Field("Tray", &BuyFood::Tray);
    t.Field("Level4", &BuyFood::Level4);
    t.Field("Level9", &BuyFood::Level9);
    t.Operation("BuyTheFood", &BuyFood::BuyTheFood);
});

}  // namespace

void BuyFood::BuyTheFood(int Price) {
    ClickSound();
    // The food of the price, and whether it comes on the tray.
    const hr::Ref<hr::GameObject>* food = nullptr;
    bool onTray = false;
    if (Level4) {
        // Level4 wins when both flags are set. The same price means different foods: 100 gives
        // ZingerBurger here but DoubleChezBurger under Level9. A price that is not listed falls
        // through to the pizza, which brings no tray object.
        food = Price == 50 ? &ChezBurger : Price == 100 ? &ZingerBurger : &Pizza;
        onTray = Price == 50 || Price == 100;
    } else if (Level9) {
        food = Price == 100 ? &DoubleChezBurger : Price == 200 ? &DoubleZingerBurger : &DoublePizza;
        onTray = Price == 100 || Price == 200;
    }
    // The pointer is still null when neither flag is set; no food appears then, but the menu
    // closes all the same.
    if (food) SetObjectActive(*food, true);
    if (onTray) SetObjectActive(Tray, true);

    // A missing controller skips only the popup canvas and the player's animation; the food and
    // the closing do not depend on it.
    GameManager* gm = LevelController(GetGameObject());
    if (gm) SetObjectActive(gm->PopupCanvas, false);
    hr::GameObject* parent = GetGameObject().Parent();
    GetGameObject().SetActive(false);
    if (parent) parent->SetActive(false);
    if (gm)
        if (hr::Animator* animator = AnimatorOf(gm->player.Get())) animator->SetBool("Tray", true);
}

}  // namespace game
