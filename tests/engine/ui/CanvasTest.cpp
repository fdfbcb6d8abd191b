/*
 * Checks the factor by which a Canvas scales its reference layout to a given screen, mode by mode.
 * The ratios of screen to reference are taken per axis; Expand uses the smaller one, Shrink the
 * larger, and the match mode blends them.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"

namespace hr {
namespace {

// A 1080 x 1920 screen has the ratios 0.5625 and 1.78, so Expand gives 0.5625. For 3840 x 540 they
// are 2 and 0.5: halfway gives sqrt(2 * 0.5) = 1, where a plain average would give 1.25.
TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        const char* what;
        ScreenMatchMode mode;
        // Weight of the height: 0 follows the width, 1 the height.
        float match;
        glm::vec2 screen;
        float scale;
    } cases[] = {
        {"the reference screen itself", ScreenMatchMode::Expand, 0, {1920, 1080}, 1.0f},
        {"a smaller 16:9 screen", ScreenMatchMode::Expand, 0, {1280, 720}, 2.0f / 3.0f},
        {"expand keeps a portrait screen's width", ScreenMatchMode::Expand, 0, {1080, 1920}, 0.5625f},
        {"expand keeps a wide screen's height", ScreenMatchMode::Expand, 0, {2340, 1080}, 1.0f},
        {"shrink covers a wide screen", ScreenMatchMode::Shrink, 0, {2340, 1080}, 2340.0f / 1920.0f},
        {"matching the width", ScreenMatchMode::MatchWidthOrHeight, 0, {3840, 1080}, 2.0f},
        {"matching the height", ScreenMatchMode::MatchWidthOrHeight, 1, {3840, 1080}, 1.0f},
        {"halfway is the geometric mean", ScreenMatchMode::MatchWidthOrHeight, 0.5f, {3840, 540}, 1.0f},
        {"a zero screen falls back to 1", ScreenMatchMode::Expand, 0, {0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        canvas.screenMatchMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.scale);
    }
    Canvas pixels;
    pixels.scaleWithScreenSize = false;
    EXPECT_EQ(pixels.ScaleFactor({1280, 720}), 1.0f);
    Canvas broken;
    // A reference side of 0 gives no usable ratio, so the factor falls back to 1.
    broken.referenceResolution = {0, 1080};
    EXPECT_EQ(broken.ScaleFactor({1280, 720}), 1.0f);
}

}  // namespace
}  // namespace hr
