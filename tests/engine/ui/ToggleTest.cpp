/*
 * Checks that a Toggle reports a change of state once, whether code or a tap caused it, and that a
 * refused tap changes nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Toggle.h"

namespace hr {
namespace {

TEST(Toggle, RaisesValueChangedOnlyWhenTheStateChanges) {
    Engine engine;
    Toggle* toggle = engine.CreateObject("Music")->AddComponent<Toggle>();
    std::vector<bool> raised;
    toggle->onValueChanged.AddListener([&](bool on) { raised.push_back(on); });

    toggle->SetIsOn(false);  // already off
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(raised, std::vector<bool>{true});

    // Resets the state without an event, so the two taps below go on and then off again.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    toggle->Click();
    toggle->Click();
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false})) << "a tap flips it and reports the new state";

    toggle->SetInteractable(false);
    toggle->Click();
    EXPECT_FALSE(toggle->IsOn()) << "a refused tap leaves it alone";
    // Being not interactable blocks taps but not code, and the change is still reported.
    toggle->SetIsOn(true);
    EXPECT_EQ(raised.back(), true) << "code may still set it";
}

}  // namespace
}  // namespace hr
