// BuyFood: the food menu of a canteen or a café. A menu button passes its price, which only chooses
// the food (the coin balance is not touched): the chosen food, with its tray where it comes on one,
// appears, the menu closes and the player starts carrying a tray. Level4 and Level9 choose the menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class BuyFood : public hr::Component {
public:
    hr::Ref<hr::GameObject> ChezBurger;
    hr::Ref<hr::GameObject> ZingerBurger;
    hr::Ref<hr::GameObject> Pizza;
    hr::Ref<hr::GameObject> DoubleChezBurger;
    hr::Ref<hr::GameObject> DoubleZingerBurger;
    hr::Ref<hr::GameObject> DoublePizza;
    hr::Ref<hr::GameObject> Tray;
    bool Level4 = false;  // the small menu: 50 cheese burger, 100 zinger burger, else pizza
    bool Level9 = false;  // the large menu: 100 double cheese, 200 double zinger, else double pizza

    // A menu button: puts the food of that price (and its tray) in place and closes the menu.
    void BuyTheFood(int Price);
};

}  // namespace game
