// ATMCashProccess: closes the shop windows of the ATM's level (the English book, the science notes,
// not enough cash). It moves no coins: each purchase belongs to the item's own flow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class GameManager;

class ATMCashProccess : public hr::Component {
public:
    hr::Ref<GameManager> GM;  // the scene's level flow controller, found when it starts
    hr::Ref<hr::GameObject> NotWnoughCash;
    hr::Ref<hr::GameObject> EnglishBookBuy;
    hr::Ref<hr::GameObject> ScienceNotesBuy;
    hr::Ref<hr::GameObject> PurchaseWindow;  // the item windows' common frame

    // `Cash` is not used.
    void BuyEnglishBook(int Cash);
    void BuyScienceNotes(int Cash);
    void WatchVideo();
    void NoVideo();

    void Start() override;

private:
    void CloseItem(const hr::Ref<hr::GameObject>& window);
};

}  // namespace game
