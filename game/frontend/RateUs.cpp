/*
 * Runs the rating popup: star taps set the score, submitting swaps the star panel for the feedback
 * panel, and closing passes control to the level's success routine. Both ways of closing go
 * through Later, so the success routine starts from one place.
 */
#include "game/frontend/RateUs.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"

namespace game {
namespace {

const hr::TypeRegistration<RateUs> kRateUs("RateUs", [](auto& t) {
    t.Field("Submit_Btn", &RateUs::Submit_Btn);
    t.Field("Stars", &RateUs::Stars);
    t.Field("Rating", &RateUs::Rating);
    t.Field("star_Panel", &RateUs::star_Panel);
    t.Field("feedback_Panel", &RateUs::feedback_Panel);
    t.Operation("PickStar", &RateUs::PickStar);
    t.Operation("SubmitRating", &RateUs::SubmitRating);
    t.Operation("Later", &RateUs::Later);
    t.Operation("RatingDone", &RateUs::RatingDone);
});

}  // namespace

void RateUs::Start() {
    Rating = 4;
    if (hr::Button* submit = Submit_Btn.Get()) submit->SetInteractable(true);
}

void RateUs::PickStar(int value) {
    if (hr::Button* submit = Submit_Btn.Get()) submit->SetInteractable(true);
    Rating = value;
    // All stars are cleared first so a lower second pick shrinks the row: 5 then 2 leaves the
    // first two lit.
    hr::SetActiveAll(Stars, false);
    for (int i = 0; i < value && i < static_cast<int>(Stars.size()); ++i)
        SetObjectActive(Stars[static_cast<std::size_t>(i)], true);
}

void RateUs::SubmitRating() {
    // With no star picked, the starting 4 passes this test; a 3 skips rateUs and goes straight to
    // the feedback panel.
    if (Rating > 3)
        if (GameManager* gm = GameManager::Instance().Get()) gm->rateUs();
    SetObjectActive(star_Panel, false);
    SetObjectActive(feedback_Panel, true);
    GetEngine().Store().SetInt("Rated", 1);
}

void RateUs::Later() {
    GetGameObject().SetActive(false);
    if (GameManager* gm = GameManager::Instance().Get()) gm->Success();
}

void RateUs::RatingDone() {
    Later();
}

}  // namespace game
