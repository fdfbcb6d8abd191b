// RateUs: the five-star rating popup the gameplay scene shows at the end of a level, before the
// success routine. A rating above 3 goes to the level flow controller's rateUs; either way the popup
// then thanks the player, remembers that a rating was given ("Rated") and hands over to the success
// routine when closed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

class RateUs : public hr::Component {
public:
    hr::Ref<hr::Button> Submit_Btn;
    std::vector<hr::Ref<hr::GameObject>> Stars;  // the filled stars, in order
    int Rating = 4;                              // 4 again whenever the popup starts
    hr::Ref<hr::GameObject> star_Panel;
    hr::Ref<hr::GameObject> feedback_Panel;

    // A star button: the first `value` stars fill.
    void PickStar(int value);
    void SubmitRating();
    // Close the popup and start the level's success routine.
    void Later();
    void RatingDone();

    void Start() override;
};

}  // namespace game
