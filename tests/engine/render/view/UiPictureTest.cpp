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
    // A quarter of a clock sweep starts at the top and runs clockwise: the top-right quarter shows.
    for (glm::vec2 p : FillShape(rect, FillMethod::Radial360, 0.25f).points) {
        EXPECT_GE(p.x, 110.0f - 1e-3f);
        EXPECT_GE(p.y, 70.0f - 1e-3f);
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
