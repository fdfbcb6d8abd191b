/*
 * Checks a component that switches minimap markers from two lists in its first frame, turning the
 * first list on and then the second off. The lists hold game objects, and the marker is looked up
 * on each.
 */
#include "game/level/MapMarkerOnOff.h"

#include <gtest/gtest.h>

#include "engine/hud/MinimapMarker.h"
#include "tests/game/level/LevelTestSupport.h"

using game::MapMarkerOnOff;

namespace {

class MapMarkerOnOffTest : public leveltest::LevelSceneTest {
protected:
    hr::MinimapMarker* Marker(const char* name, bool enabled) {
        auto* marker = Object(name)->AddComponent<hr::MinimapMarker>();
        marker->SetEnabled(enabled);
        return marker;
    }
};

TEST_F(MapMarkerOnOffTest, StartEnablesTheFirstListsMarkersThenDisablesTheSecondsAndSkipsPlainObjects) {
    hr::MinimapMarker* shop = Marker("Shop", false);
    hr::MinimapMarker* school = Marker("School", true);
    // Starts disabled and stands in both lists, so it would end enabled if the second list were
    // applied first.
    hr::MinimapMarker* both = Marker("Both", false);
    auto* switcher = Object("Markers")->AddComponent<MapMarkerOnOff>();
    // The last entry has no marker component and must be passed over without stopping the rest.
    switcher->Enables = {&shop->GetGameObject(), &both->GetGameObject(), Object("NoMarker")};
    switcher->Disables = {&school->GetGameObject(), &both->GetGameObject()};
    Steps(1);
    EXPECT_TRUE(shop->Shown());
    EXPECT_FALSE(school->Shown());
    EXPECT_FALSE(both->Enabled()) << "disables come after enables";
    EXPECT_TRUE(school->GetGameObject().ActiveSelf()) << "only the marker component is switched";
}

}  // namespace
