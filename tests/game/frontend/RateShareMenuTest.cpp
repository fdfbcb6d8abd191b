// The rating popup, the share button and the panel switcher.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/serial/Dump.h"
#include "game/frontend/Menu.h"
#include "game/frontend/RateUs.h"
#include "game/frontend/Share.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/support/HeardSounds.h"

namespace {

class RateUsTest : public leveltest::LevelSceneTest {
protected:
    // Builds a new popup and keeps it in `rate`, so a test can call this once per case. The submit
    // button starts disabled and the thanks panel hidden, which means the later checks see changes
    // made by the component. The closing step lets it start after its fields are set.
    game::RateUs* Popup() {
        hr::GameObject* o = Object("RateUs");
        rate = o->AddComponent<game::RateUs>();
        rate->Submit_Btn = engine.CreateObject("Submit", o)->AddComponent<hr::Button>();
        rate->Submit_Btn->SetInteractable(false);
        for (int i = 0; i < 5; ++i)
            rate->Stars.push_back(Object("Star"));
        rate->star_Panel = Object("Stars");
        rate->feedback_Panel = Object("Thanks", false);
        sound = Sound();
        Steps(1);
        return rate;
    }
    // A running total for the engine, so callers compare the counts before and after an action.
    int Clicks() { return hr::test::OneShotsOf(engine, "Click"); }
    game::RateUs* rate = nullptr;
    game::SoundManager* sound = nullptr;
};

TEST_F(RateUsTest, SubmittingRatesAboveThreeAndAlwaysThanksAndRemembers) {
    struct Case {
        int picked;  // -1: no star touched
        int litStars;
        bool rated;  // the controller's rateUs ran
    };
    // The pick is a star count, and a rating must be above 3 to count as rated: 3 lights three
    // stars and is not rated, 4 lights four and is. 9 is capped at the five stars there are. With
    // no pick the rating stays 4, which is rated, though all five stars are still lit.
    for (const Case c :
         {Case{-1, 5, true}, Case{0, 0, false}, Case{3, 3, false}, Case{4, 4, true}, Case{9, 5, true}}) {
        SCOPED_TRACE(c.picked);
        engine.Store().DeleteAll();
        Popup();
        EXPECT_EQ(rate->Rating, 4);
        EXPECT_TRUE(rate->Submit_Btn->interactable);
        if (c.picked >= 0) rate->PickStar(c.picked);
        int lit = 0;
        for (auto& star : rate->Stars)
            lit += star->ActiveSelf();
        EXPECT_EQ(lit, c.litStars);
        const int before = Clicks();
        rate->SubmitRating();
        // The click sound is the visible trace of rateUs having run, so one more click means rated
        // and none means skipped.
        EXPECT_EQ(Clicks() - before, c.rated ? 1 : 0);
        EXPECT_FALSE(rate->star_Panel->ActiveSelf());
        EXPECT_TRUE(rate->feedback_Panel->ActiveSelf());
        // Saved for low ratings too; the store was emptied at the top of the pass, so the 1 comes
        // from this submit.
        EXPECT_EQ(engine.Store().GetInt("Rated"), 1);
    }
}

TEST_F(RateUsTest, ClosingHandsOverToTheSuccessRoutine) {
    Popup();
    rate->RatingDone();
    EXPECT_FALSE(rate->GetGameObject().ActiveSelf());
    // Exactly one, so closing the popup neither skips the success routine nor runs it twice.
    EXPECT_EQ(completions, 1);
}

TEST_F(RateUsTest, ShareOffersTheStoreLinkToTheShareSheetTwoFrameEndsLater) {
    auto* share = Object("Share")->AddComponent<game::Share>();
    EXPECT_EQ(share->subject, "share");
    EXPECT_NE(share->body.find(hr::Application::kDefaultStoreIdentifier), std::string::npos) << share->body;
    share->andriosTxtsharing();
    const hr::Application& app = hr::Application::Of(engine);
    EXPECT_TRUE(app.Shares().empty()) << "nothing before the ends of the frames";
    // One step per frame end: the share waits for two of them before it reaches the application.
    Steps(2);
    ASSERT_EQ(app.Shares().size(), 1u);
    EXPECT_EQ(app.Shares()[0].text, share->body);
    EXPECT_EQ(app.Shares()[0].subject, "share");
    EXPECT_EQ(app.Shares()[0].chooserTitle, "Share Via");
    EXPECT_TRUE(hr::Log::Contains("application: share \"share\" via \"Share Via\""));
    // The link travels as text in the share sheet, and no page is opened for it.
    EXPECT_TRUE(app.OpenedURLs().empty());
    nlohmann::json dump = hr::DumpState(engine);
    EXPECT_EQ(dump["modules"]["application"]["shares"][0]["text"], share->body);
}

// A root panel with two child panels, one holding a grandchild panel: every child starts closed, each
// button opens its panel on top and each back button closes its own.
TEST_F(RateUsTest, MenusOpenTheirPanelsAndCloseWithTheirBackButtons) {
    // Kept inactive while the tree is built, because a menu closes its children and hooks up its
    // buttons when it wakes. The transitions must be filled in before that.
    hr::GameObject* rootPanel = Object("Root", false);
    auto* root = rootPanel->AddComponent<game::Menu>();
    auto panel = [&](const char* name, hr::GameObject* parent) {
        hr::GameObject* o = engine.CreateObject(name, parent);
        auto* menu = o->AddComponent<game::Menu>();
        menu->backButton = engine.CreateObject("Back", o)->AddComponent<hr::Button>();
        return menu;
    };
    game::Menu* a = panel("A", rootPanel);
    game::Menu* b = panel("B", rootPanel);
    game::Menu* inner = panel("Inner", &a->GetGameObject());
    hr::Button* openA = engine.CreateObject("OpenA", rootPanel)->AddComponent<hr::Button>();
    hr::Button* openB = engine.CreateObject("OpenB", rootPanel)->AddComponent<hr::Button>();
    hr::Button* openInner = engine.CreateObject("OpenInner", &a->GetGameObject())->AddComponent<hr::Button>();
    // The empty pair stands for an unfilled row, which the menu has to pass over without failing.
    root->transitions = {{openA, a}, {openB, b}, {nullptr, nullptr}};
    a->transitions = {{openInner, inner}};
    // This wakes the root, which closes A and B. Inner is left to A, which wakes for the first
    // time when it is opened.
    rootPanel->SetActive(true);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());

    openA->Click();
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(inner->GetGameObject().ActiveSelf()) << "A closed its own child when it first woke";
    openInner->Click();
    // Checks the parents as well: Inner is visible only if A stayed open beneath it.
    EXPECT_TRUE(inner->GetGameObject().ActiveInHierarchy());
    inner->backButton->Click();
    EXPECT_FALSE(inner->GetGameObject().ActiveSelf());
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    a->backButton->Click();
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    // B opens after A has been opened and closed, so the root's other transition still works by
    // then.
    openB->Click();
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
}

}  // namespace
