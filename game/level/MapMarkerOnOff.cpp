/*
 * Switches the minimap markers of two object lists, once at start and again whenever a registered
 * operation is invoked. Both directions share one helper.
 */
#include "game/level/MapMarkerOnOff.h"

#include "engine/hud/MinimapMarker.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<MapMarkerOnOff> kMapMarkerOnOff("MapMarkerOnOff", [](auto& t) {
    t.Field("Enables", &MapMarkerOnOff::Enables);
    t.Field("Disables", &MapMarkerOnOff::Disables);
    t.Operation("EnableObjects", &MapMarkerOnOff::EnableObjects);
    t.Operation("DisableObjects", &MapMarkerOnOff::DisableObjects);
});

// Empty references and objects without a marker are skipped. The marker component is switched, not
// the object carrying it.
void SetMarkers(const std::vector<hr::Ref<hr::GameObject>>& objects, bool enabled) {
    for (const hr::Ref<hr::GameObject>& ref : objects)
        if (hr::GameObject* o = ref.Get())
            if (auto* marker = o->GetComponent<hr::MinimapMarker>()) marker->SetEnabled(enabled);
}

}  // namespace

void MapMarkerOnOff::Start() {
    EnableObjects();
    // Runs second, so an object in both lists ends with its marker off.
    DisableObjects();
}

void MapMarkerOnOff::EnableObjects() {
    SetMarkers(Enables, true);
}
void MapMarkerOnOff::DisableObjects() {
    SetMarkers(Disables, false);
}

}  // namespace game
