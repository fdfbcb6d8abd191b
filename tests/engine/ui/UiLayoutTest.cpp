/*
 * Checks where UI objects land on the screen, in which order they are drawn and which widget a tap
 * reaches. The tests load a scene, change it through its components and ask UiLayout again for the
 * given screen size. ScreenRect answers for one object, even an inactive one, whereas LayOut lists
 * what takes part in drawing, back to front. HitTest works on such a list and says what was hit,
 * and WidgetAt narrows that to a widget that accepts the tap. Points and rectangles are in pixels
 * with y upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace hr {
namespace {

// At this size the canvas scale is 1, so canvas units and pixels are the same in the numbers
// below.
constexpr glm::vec2 kReference{1920, 1080};

void ExpectRect(std::optional<UiRect> actual, UiRect expected) {
    // Guards the dereferences below. A fatal assertion leaves only this helper, so the calling
    // test goes on.
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual->min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual->max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual->max.y, expected.max.y, 1e-3f);
}

class UiLayoutTest : public ui_testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        Load("Layout");
    }
    // An absent object and an object without a screen rectangle both give nullopt. The extra check
    // makes the absent one fail, so a mistyped path can't satisfy a test that expects no
    // rectangle.
    std::optional<UiRect> Rect(const char* path, glm::vec2 screen = kReference) {
        GameObject* o = engine.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? UiLayout::ScreenRect(*o, screen) : std::nullopt;
    }
    // The path of what a tap at `point` operates, or "" when nothing takes it.
    std::string TapAt(glm::vec2 point, glm::vec2 screen = kReference) {
        Selectable* widget = UiLayout::WidgetAt(engine, screen, point);
        return widget ? widget->GetGameObject().Path() : "";
    }
};

// At 1280 x 720 the scale is 2/3 on both axes. At 1080 x 1920 it is 1080 / 1920 = 0.5625, and the
// button is measured from the right edge: 1080 - 40 * 0.5625 = 1057.5.
TEST_F(UiLayoutTest, ScreenRectanglesFollowTheScreenSize) {
    struct Case {
        glm::vec2 screen;
        UiRect go;  // the bottom-right button
    } cases[] = {
        {{1920, 1080}, {{1640, 40}, {1880, 160}}},
        {{1280, 720}, {{1640 * 2 / 3.0f, 40 * 2 / 3.0f}, {1880 * 2 / 3.0f, 160 * 2 / 3.0f}}},
        // Portrait: the reference width fits, so the button keeps its corner and its proportions.
        {{1080, 1920}, {{1080 - 280 * 0.5625f, 40 * 0.5625f}, {1080 - 40 * 0.5625f, 160 * 0.5625f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        ExpectRect(Rect("Hud/Go", c.screen), c.go);
        ExpectRect(Rect("Hud/Go/Label", c.screen), c.go);  // no rect transform: fills its parent
        ExpectRect(Rect("Hud/Background", c.screen), {{0, 0}, c.screen});
    }
    // Inactive objects have a place too: the popup's button sits at the bottom of its centred window.
    ExpectRect(Rect("Popups/Popup/Window"), {{510, 240}, {1410, 840}});
    ExpectRect(Rect("Popups/Popup/Window/OkButton"), {{810, 280}, {1110, 380}});
}

TEST_F(UiLayoutTest, TheTransformMovesAndScalesAboutThePivot) {
    Transform& go = engine.Find("Hud/Go")->GetTransform();
    // The button is 240 x 120 with its pivot at (1880, 40). Doubled, it grows left to 1880 - 480 =
    // 1400 and up to 40 + 240 = 280.
    go.SetLocalScale({2, 2, 1});  // about its bottom-right pivot, label included
    ExpectRect(Rect("Hud/Go"), {{1400, 40}, {1880, 280}});
    ExpectRect(Rect("Hud/Go/Label"), {{1400, 40}, {1880, 280}});
    go.SetLocalScale({1, 1, 1});
    go.SetLocalPosition({-100, 20, 0});  // canvas units, so scaled with the canvas
    ExpectRect(Rect("Hud/Go"), {{1540, 60}, {1780, 180}});
    // At half the reference size the moved rectangle halves as a whole: 1540 becomes 770 and 60
    // becomes 30. An offset applied in pixels would not.
    ExpectRect(Rect("Hud/Go", {960, 540}), {{770, 30}, {890, 90}});
}

TEST_F(UiLayoutTest, PlacesOutsideTheScreenLayoutHaveNoScreenRectangle) {
    EXPECT_FALSE(Rect("Sign/Icon").has_value()) << "world-space canvas";
    EXPECT_FALSE(Rect("World").has_value()) << "not under a canvas";
    ExpectRect(Rect("Hud"), {{0, 0}, kReference});
}

TEST_F(UiLayoutTest, DrawOrderFollowsSortingOrderThenHierarchy) {
    std::vector<std::string> order;
    // A parent comes before its children, and a whole canvas before the next in sorting order, so
    // later entries lie on top.
    for (const UiElement& e : UiLayout::LayOut(engine, kReference))
        order.push_back(e.object->Path());
    std::vector<std::string> expected = {"Hud",
                                         "Hud/Background",
                                         "Hud/Go",
                                         "Hud/Go/Label",
                                         "Hud/Stick",
                                         "Hud/Stick/Knob",
                                         "Hud/Title",
                                         "Hud/List",
                                         "Hud/List/Rows",
                                         "Hud/List/Rows/Row0",
                                         "Hud/List/Rows/Row4",
                                         "Popups",
                                         "Popups/Faded"};
    EXPECT_EQ(order, expected) << "inactive objects and world-space canvases are left out";
    // The HUD now sorts after the popups, which makes the popup canvas the first to be drawn.
    Get<Canvas>("Hud")->SetSortingOrder(9);
    EXPECT_EQ(UiLayout::LayOut(engine, kReference).front().object->Path(), "Popups");
    // Leaves just Popups and Popups/Faded.
    Get<Canvas>("Hud")->SetEnabled(false);
    EXPECT_EQ(UiLayout::LayOut(engine, kReference).size(), 2u) << "a disabled canvas shows nothing";
}

TEST_F(UiLayoutTest, TapsReachTheTopmostWidget) {
    const glm::vec2 onGo{1760, 100}, onOk{960, 330}, onTitle{960, 1000};
    EXPECT_EQ(TapAt(onGo), "Hud/Go") << "through its label, and through a group that lets taps pass";
    // On this screen the button ends at 1880 * 2 / 3 = 1253, far left of x = 1760.
    EXPECT_EQ(TapAt({1760, 100}, {1280, 720}), "") << "the same point on a smaller screen misses";
    EXPECT_EQ(TapAt(onGo * (2 / 3.0f), {1280, 720}), "Hud/Go");
    EXPECT_EQ(TapAt(onTitle), "") << "the full-screen title lets taps through to the background";

    engine.Find("Popups/Popup")->SetActive(true);
    EXPECT_EQ(TapAt(onOk), "Popups/Popup/Window/OkButton");
    EXPECT_EQ(TapAt(onGo), "") << "the popup's backdrop swallows taps meant for the HUD";
    // The backdrop is reported as the object hit, with no widget to operate. That tells a
    // swallowed tap from one that hit nothing.
    UiHit hit = UiLayout::HitTest(UiLayout::LayOut(engine, kReference), onGo);
    EXPECT_EQ(hit.object, engine.Find("Popups/Popup"));
    EXPECT_EQ(hit.widget, nullptr);

    Get<Text>("Popups/Popup/Window/OkButton/Label")->raycastTarget = true;
    EXPECT_EQ(TapAt(onOk), "Popups/Popup/Window/OkButton") << "a catching label passes the tap to its button";
    Get<Button>("Popups/Popup/Window/OkButton")->SetInteractable(false);
    EXPECT_EQ(TapAt(onOk), "") << "a button that refuses taps does not pass them on";
    // HitTest still names the button although it refuses the tap; WidgetAt above gave nothing for
    // the same point.
    hit = UiLayout::HitTest(UiLayout::LayOut(engine, kReference), onOk);
    EXPECT_EQ(hit.widget, Get<Button>("Popups/Popup/Window/OkButton"));
}

// The rows are 900 units high in a view of 300, so the position moves them through 600. At 1 they
// span -210 to 690 with their top at the view's top, at 0.5 they sit 300 higher, and at 0 their
// bottom meets the view's bottom at 390.
TEST_F(UiLayoutTest, AScrollViewPlacesAndCutsItsContent) {
    ScrollRect* list = Get<ScrollRect>("Hud/List");
    // The 300-unit view shows the top of the 900-unit rows at position 1.
    ExpectRect(Rect("Hud/List/Rows"), {{760, -210}, {1160, 690}});
    EXPECT_EQ(TapAt({960, 640}), "Hud/List/Rows/Row0");
    // Row4 spans 190 to 290 here, so the point is inside the row but under the view's lower edge
    // at 390. Hit testing must respect that cut.
    EXPECT_EQ(TapAt({960, 240}), "") << "Row4 lies below the view and is cut off";

    list->SetVerticalNormalizedPosition(0.5f);
    ExpectRect(Rect("Hud/List/Rows/Row4"), {{760, 490}, {1160, 590}});
    EXPECT_EQ(TapAt({960, 540}), "Hud/List/Rows/Row4");
    // At this position Row4 starts at 490, so 450 lies in the view but below the row. The hit
    // still carries the scroll view, which can take the drag.
    UiHit hit = UiLayout::HitTest(UiLayout::LayOut(engine, kReference), {960, 450});
    EXPECT_EQ(hit.widget, nullptr) << "between rows";
    EXPECT_EQ(hit.scrollRect, list) << "a drag there moves the list";

    list->SetVerticalNormalizedPosition(0.0f);
    ExpectRect(Rect("Hud/List/Rows"), {{760, 390}, {1160, 1290}});
}

// Widgets drawn through their own children: the slider's fill and handle follow its value along its
// longer side, and the toggle's check mark (with what lies under it) shows only while it is on.
TEST_F(UiLayoutTest, WidgetPartsFollowTheirWidgetsState) {
    Load("Parts");
    // The fill covers 145 of its full 580 units, a quarter, so it ends at 670 + 145 = 815.
    ExpectRect(Rect("Canvas/Volume/FillArea/Fill"), {{670, 210}, {815, 270}});
    ExpectRect(Rect("Canvas/Volume/Handle"), {{790, 210}, {830, 270}});
    ExpectRect(Rect("Canvas/Lift/Handle"), {{1530, 520}, {1590, 560}});  // a tall slider runs upwards
    Get<Slider>("Canvas/Volume")->SetValue(1.0f);
    ExpectRect(Rect("Canvas/Volume/FillArea/Fill"), {{670, 210}, {1250, 270}});
    // The handle is 40 wide and centred on the value, so at the maximum it reaches beyond the end
    // of the fill at 1250.
    ExpectRect(Rect("Canvas/Volume/Handle"), {{1240, 210}, {1280, 270}});

    // Lays the scene out anew on each call, so it sees state changed in between. A path that is
    // not listed fails the test, and -1 matches none of the expected values.
    auto alpha = [&](const char* path) {
        for (const UiElement& e : UiLayout::LayOut(engine, kReference))
            if (e.object->Path() == path) return e.alpha;
        ADD_FAILURE() << path << " is not laid out";
        return -1.0f;
    };
    // A mark that is off stays in the layout with alpha 0 instead of being left out, and its child
    // inherits that alpha.
    EXPECT_EQ(alpha("Canvas/Music/Mark"), 0.0f);
    EXPECT_EQ(alpha("Canvas/Music/Mark/Inner"), 0.0f);
    EXPECT_EQ(alpha("Canvas/Music/Box"), 1.0f);
    Get<Toggle>("Canvas/Music")->SetIsOn(true);
    EXPECT_EQ(alpha("Canvas/Music/Mark"), 1.0f);
    EXPECT_EQ(alpha("Canvas/Music/Mark/Inner"), 1.0f);
}

TEST_F(UiLayoutTest, BadLayoutValuesAreReportedWithTheirPlace) {
    std::string error;
    EXPECT_FALSE(engine.LoadSceneNow("BadLayout", error));
    // One failed load must report all these problems together, so the same error text is searched
    // for each of them.
    for (const char* expected :
         {"renderMode", "expected a render mode: 0 screen space overlay, 1 world space", "screenMatchMode",
          "anchorMin", "pivot", "alignment", "expected a text alignment"})
        EXPECT_NE(error.find(expected), std::string::npos) << expected << " in " << error;
}

}  // namespace
}  // namespace hr
