/*
 * Checks a Scrollbar alone and then the two-way link between a ScrollRect and its bar. A change to
 * either side is passed to the other, and each side raises its own event once per move, with no
 * echo. The fixture loads the scene first and attaches its recorders afterwards, so the lists hold
 * just the moves made by a test. While the view is disabled the link rests, and on enabling, the
 * view takes over the bar's position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hr {
namespace {

using ui_testing::UiSceneTest;

TEST(Scrollbar, StepsSnapAndValueChangedIsRaisedOnlyOnChange) {
    Engine engine;
    Scrollbar* bar = engine.CreateObject("Bar")->AddComponent<Scrollbar>();
    std::vector<float> raised;
    bar->onValueChanged.AddListener([&](float v) { raised.push_back(v); });
    // Without steps the value is kept as it is: 0.3125 * 1.15 = 0.359375.
    bar->SetValue(10.0f / 32.0f * 1.15f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.359375f);
    bar->SetValue(3.0f);
    EXPECT_EQ(bar->Value(), 1.0f);
    bar->SetValue(1.5f);  // still 1
    EXPECT_EQ(raised.size(), 2u);

    bar->numberOfSteps = 3;  // 0, 0.5, 1
    // Three steps leave two intervals: 0.3 * 2 = 0.6 rounds to 1, which is 0.5. The 0.6 below
    // gives 1.2 and lands on 0.5 too, so no event follows.
    bar->SetValue(0.3f);
    EXPECT_EQ(bar->Value(), 0.5f);
    bar->SetValue(0.6f);
    EXPECT_EQ(raised, (std::vector<float>{0.359375f, 1.0f, 0.5f}));
    bar->SetValueWithoutNotify(0.0f);
    EXPECT_EQ(bar->Value(), 0.0f);
    EXPECT_EQ(raised.size(), 3u);
}

// List with a vertical Scrollbar VBar, loaded from the fixture.
class ScrollRectSceneTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        Load("Widgets");
        list = Get<ScrollRect>("Canvas/List");
        bar = Get<Scrollbar>("Canvas/VBar");
        // Keeps a test from running on null pointers if the scene lacks either object.
        ASSERT_TRUE(list && bar);
        list->onValueChanged.AddListener([this](glm::vec2 p) { listMoves.push_back(p); });
        bar->onValueChanged.AddListener([this](float v) { barMoves.push_back(v); });
    }
    ScrollRect* list = nullptr;
    Scrollbar* bar = nullptr;
    std::vector<glm::vec2> listMoves;
    std::vector<float> barMoves;
};

TEST_F(ScrollRectSceneTest, TheViewAndItsScrollbarMoveTogether) {
    EXPECT_EQ(list->content.Get(), engine.Find("Canvas/List/Rows"));
    EXPECT_EQ(bar->size, 1.0f) << "clamped on load";
    EXPECT_EQ(list->verticalNormalizedPosition, 0.25f) << "on enable the view takes the bar's position";

    bar->SetValue(0.75f);  // the player drags the bar
    EXPECT_EQ(list->verticalNormalizedPosition, 0.75f);
    ASSERT_EQ(listMoves.size(), 1u);
    EXPECT_EQ(listMoves[0], glm::vec2(0.0f, 0.75f));

    // The list hears this move as well, so listMoves grows to 2, while the bar's answer does not
    // come back as a third move.
    list->SetVerticalNormalizedPosition(0.5f);  // code moves the view
    EXPECT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(barMoves, (std::vector<float>{0.75f, 0.5f})) << "each move is heard once";
    EXPECT_EQ(listMoves.size(), 2u);

    // Five steps leave four intervals: 0.3 * 4 = 1.2 rounds to 1, so the bar settles on 0.25. The
    // view must then take the snapped value, or the two would disagree.
    bar->numberOfSteps = 5;  // 0, 0.25, 0.5, 0.75, 1
    list->SetVerticalNormalizedPosition(0.3f);
    EXPECT_EQ(list->verticalNormalizedPosition, 0.25f) << "a stepped bar has the last word";
    EXPECT_EQ(listMoves.back(), glm::vec2(0.0f, 0.25f));
}

TEST_F(ScrollRectSceneTest, ADisabledViewNeitherFollowsNorDrivesItsBar) {
    list->SetEnabled(false);
    bar->SetValue(0.9f);
    EXPECT_EQ(list->verticalNormalizedPosition, 0.25f);
    // Code may still set the position of a disabled view, but the bar is not told.
    list->SetVerticalNormalizedPosition(0.4f);
    EXPECT_EQ(bar->Value(), 0.9f);
    list->Scroll({0.0f, 0.1f});
    EXPECT_EQ(list->verticalNormalizedPosition, 0.4f) << "no dragging while disabled";

    // Enabling takes the bar's 0.9 and discards the 0.4 set in between.
    list->SetEnabled(true);
    EXPECT_EQ(list->verticalNormalizedPosition, 0.9f);
    list->vertical = false;
    // The vertical part of the drag is dropped, so y stays at 0.9 while x moves from 0 to 0.5.
    list->Scroll({0.5f, -0.5f});
    EXPECT_EQ(list->NormalizedPosition(), glm::vec2(0.5f, 0.9f)) << "only along the allowed axis";
}

// The bar was linked to the view, so moving it after the view is gone must not reach the destroyed
// object. The test's own listener still hears the move.
TEST_F(ScrollRectSceneTest, ABarOutlivingItsViewIsSafe) {
    engine.Destroy(&list->GetGameObject());
    engine.Step(0.1f);
    bar->SetValue(0.6f);
    EXPECT_EQ(barMoves, std::vector<float>{0.6f});
}

}  // namespace
}  // namespace hr
