/*
 * Checks the fill amount of an Image and the way CanvasGroups combine down a hierarchy. Fill
 * amounts are written through the setter, directly to the field and from a scene file, and must
 * read back within 0 to 1 in every case. The scene tests also cover the error given for a bad fill
 * method. The group test asks for the effective alpha and tap blocking at an object, which depend
 * on the enabled groups on it and above it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hr {
namespace {

using ui_testing::UiSceneTest;

// NaN reads as 0. It compares false with everything, so a clamp made of plain comparisons could
// let it through.
TEST(Image, FillAmountIsAlwaysClampedToTheUnitRange) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float written;
        float read;
    } cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
        {1.5f, 1.0f},  {kInf, 1.0f}, {-kInf, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    Engine engine;
    Image* image = engine.CreateObject("Bar")->AddComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        image->SetFillAmount(c.written);
        EXPECT_EQ(image->FillAmount(), c.read);
        // The field is public and can skip the setter, so what FillAmount() returns must be
        // clamped whichever way the value came in.
        image->fillAmount = c.written;  // a direct write is held to the same rule
        EXPECT_EQ(image->FillAmount(), c.read);
    }
}

TEST(Image, ABarFedPastFullReadsExactlyOne) {
    // Bars that grow by a step each frame stop when the amount is exactly 1.
    Engine engine;
    Image* image = engine.CreateObject("Bar")->AddComponent<Image>();
    image->SetFillAmount(0.0f);
    int steps = 0;
    // 33 steps of 0.03 reach about 0.99, and the 34th passes 1 and is clamped to exactly 1.
    // Without the clamp the amount would step over 1, and only the limit of 1000 would end the
    // loop.
    while (image->FillAmount() != 1.0f && steps < 1000) {
        image->SetFillAmount(image->FillAmount() + 0.03f);
        ++steps;
    }
    EXPECT_EQ(steps, 34);
}

class ImageSceneTest : public UiSceneTest {};

TEST_F(ImageSceneTest, SceneValuesOutOfRangeAreClampedOnLoad) {
    Load("Widgets");
    // Stops the test here if the scene lacks the object, since the lines below dereference it.
    ASSERT_NE(Get<Image>("Canvas/Over"), nullptr);
    EXPECT_EQ(Get<Image>("Canvas/Over")->FillAmount(), 1.0f);
    EXPECT_EQ(Get<Image>("Canvas/Over")->sprite->name, "Bar");
    EXPECT_EQ(Get<Image>("Canvas/Over")->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(Get<Image>("Canvas/Under")->FillAmount(), 0.0f);
    EXPECT_EQ(Get<Image>("Canvas/Hidden")->FillAmount(), 1.0f) << "also on an object that has not woken";
    EXPECT_EQ(Get<Canvas>("Canvas")->sortingOrder, 2);
}

TEST_F(ImageSceneTest, AnUnknownFillMethodIsReportedWithItsPlace) {
    std::string error;
    // The load must fail rather than pick a default, and the message must name the file, the field
    // and what was expected.
    EXPECT_FALSE(engine.LoadSceneNow("BadFill", error));
    EXPECT_NE(error.find("BadFill.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
    EXPECT_NE(error.find("expected a fill method"), std::string::npos) << error;
}

// With the inner alpha held to 1 the icon gets 0.5 * 1 = 0.5, and with 0.5 on both groups 0.5 *
// 0.5 = 0.25.
TEST(CanvasGroup, AlphasMultiplyAndDisabledGroupsDoNotCount) {
    Engine engine;
    GameObject* popup = engine.CreateObject("Popup");
    GameObject* panel = engine.CreateObject("Panel", popup);
    GameObject* icon = engine.CreateObject("Icon", panel);
    popup->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    CanvasGroup* inner = panel->AddComponent<CanvasGroup>();
    inner->SetAlpha(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon), 0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon), 0.25f);
    // One enabled group that lets taps pass is enough for what lies below it, though the outer
    // group still blocks.
    inner->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*icon));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*popup)) << "a group reaches down, never up";
    // Disabling the inner group drops both its effects at once: the alpha returns to the outer 0.5
    // and the icon blocks taps again.
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*icon), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*icon));
}

}  // namespace
}  // namespace hr
