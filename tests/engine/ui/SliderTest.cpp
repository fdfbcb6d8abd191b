/*
 * Checks how a Slider holds its value within its range and when it reports a change. The first
 * test plays a list of writes on a new slider per range and compares the value and the event after
 * each one. The second covers the normalized value, silent writes and a range of zero width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Slider.h"

namespace hr {
namespace {

TEST(Slider, SetValueConstrainsAndRaisesOnlyOnChange) {
    struct Step {
        // The steps of a case build on each other, so their order matters: raised depends on the
        // value left by the step before.
        float set;
        float value;  // Value() afterwards
        bool raised;
    };
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        std::vector<Step> steps;
    } cases[] = {
        {"continuous 0..1",
         0.0f,
         1.0f,
         false,
         {{0.5f, 0.5f, true},
          {0.5f, 0.5f, false},
          {3.0f, 1.0f, true},
          {2.0f, 1.0f, false},
          {-1.0f, 0.0f, true},
          {NAN, 0.0f, false}}},
        {"whole numbers 0..10",
         0.0f,
         10.0f,
         true,
         {{3.4f, 3.0f, true},
          {3.2f, 3.0f, false},
          {3.6f, 4.0f, true},
          {20.0f, 10.0f, true},
          {11.0f, 10.0f, false}}},
        {"reversed range",
         1.0f,
         0.0f,
         false,
         {{2.0f, 1.0f, false}, {-2.0f, 0.0f, true}, {0.25f, 0.25f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Slider* slider = engine.CreateObject("Volume")->AddComponent<Slider>();
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // Puts the slider on a known start before anyone listens. In the reversed range this is 1,
        // so writing 2 is clamped to 1 and changes nothing.
        slider->SetValueWithoutNotify(c.min);
        std::vector<float> raised;
        slider->onValueChanged.AddListener([&](float v) { raised.push_back(v); });
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.set);
            std::size_t before = raised.size();
            slider->SetValue(s.set);
            EXPECT_EQ(slider->Value(), s.value);
            // Must be fatal, because back() below needs an entry.
            ASSERT_EQ(raised.size(), before + (s.raised ? 1 : 0));
            if (s.raised) {
                EXPECT_EQ(raised.back(), s.value);
            }
        }
    }
}

TEST(Slider, NormalizedValueFollowsTheRange) {
    Engine engine;
    Slider* slider = engine.CreateObject("Volume")->AddComponent<Slider>();
    slider->minValue = 10.0f;
    slider->maxValue = 20.0f;
    // Written to the field directly, so the limit has to be applied when the value is read.
    slider->value = 0.0f;  // a scene value below the range reads as the minimum
    EXPECT_EQ(slider->Value(), 10.0f);
    // A quarter of the way through 10..20 is 10 + 0.25 * 10 = 12.5.
    slider->SetNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 12.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    int raised = 0;
    slider->onValueChanged.AddListener([&](float) { ++raised; });
    slider->SetValueWithoutNotify(15.0f);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    // With both ends equal there is no width to divide by, and the result is defined as 0.
    slider->maxValue = 10.0f;
    EXPECT_EQ(slider->NormalizedValue(), 0.0f) << "an empty range";
}

}  // namespace
}  // namespace hr
