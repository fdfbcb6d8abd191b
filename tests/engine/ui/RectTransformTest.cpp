/*
 * Checks how a RectTransform turns anchors, pivot, size and offset into a rectangle inside its
 * parent. Each case sets all five inputs on a new object, lays it out in the same parent and
 * compares the edges. Y grows upwards, and the parent does not start at 0, so a result that
 * forgets the parent's origin fails.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

namespace hr {
namespace {

// The anchors are fractions of the parent, sizeDelta is added to the span between them, and the
// pivot is the point that the offset moves. For the inset corner the anchor is (1100, 50) and the
// offset puts the pivot at (1060, 90). With pivot (1, 0) and size 240 x 120 that gives 820 to 1060
// across and 90 to 210 up. In the margin case the width is 1000 - 40 = 960.
TEST(RectTransform, PlacesItselfByAnchorsPivotOffsetAndSize) {
    const UiRect parent{{100, 50}, {1100, 550}};  // 1000 x 500
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        // Min must not exceed max: a width of -100 around x = 600 gives 650 and 550, which come
        // out swapped.
        UiRect expected;
    } cases[] = {
        {"defaults: a 100 x 100 square in the middle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 100},
         {0, 0},
         {{550, 250}, {650, 350}}},
        {"stretched over the whole parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
        {"stretched with a 20-unit margin each side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -40},
         {0, 0},
         {{120, 70}, {1080, 530}}},
        {"bottom-right corner, inset",
         {1, 0},
         {1, 0},
         {1, 0},
         {240, 120},
         {-40, 40},
         {{820, 90}, {1060, 210}}},
        {"a bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {{100, 430}, {1100, 550}}},
        {"offset from the centre moves the pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {10, -20},
         {{610, 280}, {810, 380}}},
        {"a negative size still comes out ordered",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-100, 50},
         {0, 0},
         {{550, 275}, {650, 325}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.anchoredPosition;
        UiRect r = rt.LayOut(parent);
        EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x);
        EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y);
        EXPECT_FLOAT_EQ(r.max.x, c.expected.max.x);
        EXPECT_FLOAT_EQ(r.max.y, c.expected.max.y);
    }
}

}  // namespace
}  // namespace hr
