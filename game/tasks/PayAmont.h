// PayAmont: paying at a counter, by card for 5000 coins or by watching a rewarded video (cash). Either
// way the chosen means appears with its checkpoint and the choice closes; a refusal is said in InfoText.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class PayAmont : public hr::Component {
public:
    static constexpr int kPrice = 5000;  // coins paid by card

    hr::Ref<hr::GameObject> CardCheckPoint;
    hr::Ref<hr::GameObject> DollarCheckPoint;
    hr::Ref<hr::GameObject> Card;
    hr::Ref<hr::GameObject> Dollar;
    hr::Ref<hr::Text> InfoText;

    // Buys with coins when the balance covers the price (an equal balance buys).
    void Pay_With_Coins();
    // Pays with a rewarded video.
    void Pay_With_WatchVideo();

    void Start() override;

private:
    void Paid(hr::GameObject* means, hr::GameObject* checkpoint);
};

}  // namespace game
