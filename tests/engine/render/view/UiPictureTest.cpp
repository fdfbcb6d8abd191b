#include <gtest/gtest.h>

#include "engine/render/view/UiPicture.h"

namespace hr {
namespace {

float FanArea(const FillFan& fan) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 1 < fan.points.size(); ++i) {
        glm::vec2 a = fan.points[i] - fan.centre, b = fan.points[i + 1] - fan.centre;
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

TEST(UiPicture, AFillShowsItsShareOfTheImage) {
    const UiRect rect{{10, 20}, {210, 120}};  // 200 x 100
    struct Case {
        FillMethod method;
        float amount;
        float area;  // the share shown, of 20000
    } cases[] = {
        {FillMethod::Horizontal, 0.25f, 5000}, {FillMethod::Vertical, 0.5f, 10000},
        {FillMethod::Radial360, 0.25f, 5000},  {FillMethod::Radial360, 1.0f, 20000},
        {FillMethod::Radial180, 0.5f, 10000},  {FillMethod::Radial90, 1.0f, 20000},
        {FillMethod::Horizontal, 0.0f, 0},     {FillMethod::Radial360, 1.5f, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " at " << c.amount);
        EXPECT_NEAR(FanArea(FillShape(rect, c.method, c.amount)), c.area, 1.0f);
    }
    // From the far edge the same share shows, at the right / top.
    struct FromEnd {
        FillMethod method;
        float axisMin;  // the least x (horizontal) or y (vertical) of any point
        int axis;
    } ends[] = {{FillMethod::Horizontal, 160, 0}, {FillMethod::Vertical, 70, 1}};
    for (const FromEnd& e : ends) {
        SCOPED_TRACE(int(e.method));
        const FillFan fan = FillShape(rect, e.method, e.axis == 0 ? 0.25f : 0.5f, true);
        EXPECT_NEAR(FanArea(fan), e.axis == 0 ? 5000 : 10000, 1.0f);
        for (glm::vec2 p : fan.points)
            EXPECT_GE(p[e.axis], e.axisMin - 1e-3f);
    }
    // A quarter of a clock sweep starts at the top and runs clockwise: the top-right quarter shows.
    for (glm::vec2 p : FillShape(rect, FillMethod::Radial360, 0.25f).points) {
        EXPECT_GE(p.x, 110.0f - 1e-3f);
        EXPECT_GE(p.y, 70.0f - 1e-3f);
    }
}

TEST(UiPicture, RoundPartsAndArrowsLieWhereTheySay) {
    // The ellipse fills its rectangle as an ellipse does (pi a b) and stays inside it.
    const UiRect rect{{0, 0}, {200, 100}};
    FillFan disc = EllipseShape(rect, 64);
    EXPECT_NEAR(FanArea(disc), 3.14159f * 100 * 50, 60.0f);
    for (glm::vec2 p : disc.points)
        EXPECT_TRUE(UiRect({{-1e-3f, -1e-3f}, {200.001f, 100.001f}}).Contains(p));
    // An arrow's tip is where it points from; its back lies the other way, `size` behind.
    struct Case {
        float degrees;
        glm::vec2 back;  // the middle of the arrow's back edge, from the tip
    } cases[] = {{0, {-10, 0}}, {90, {0, -10}}, {-90, {0, 10}}, {180, {10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        FillFan arrow = ArrowShape({50, 50}, c.degrees, 10);
        ASSERT_EQ(arrow.points.size(), 2u);
        glm::vec2 back = (arrow.points[0] + arrow.points[1]) * 0.5f - arrow.centre;
        EXPECT_NEAR(back.x, c.back.x, 1e-4f);
        EXPECT_NEAR(back.y, c.back.y, 1e-4f);
    }
}

TEST(UiPicture, TextBreaksAtSpacesAndLineBreaks) {
    auto measure = [](std::string_view s) { return float(s.size()); };  // one unit a character
    EXPECT_EQ(WrapText("the quick brown fox", 10, measure),
              (std::vector<std::string>{"the quick", "brown fox"}));
    EXPECT_EQ(WrapText("a\nbb cc", 100, measure), (std::vector<std::string>{"a", "bb cc"}));
    EXPECT_EQ(WrapText("unbreakable word", 4, measure), (std::vector<std::string>{"unbreakable", "word"}));
    EXPECT_EQ(WrapText("", 4, measure), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace hr
