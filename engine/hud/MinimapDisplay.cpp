/*
 * Projects world points onto a map centred on the followed object and lists the markers to show.
 * ToMap and the dump both take their origin from Center, so they agree when the target is missing.
 * Registration exposes the settings and SetTarget by name.
 */
#include "engine/hud/MinimapDisplay.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/hud/MinimapMarker.h"
#include "engine/serial/Dump.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<MinimapDisplay> kMinimapDisplay("MinimapDisplay", [](auto& t) {
    t.Field("target", &MinimapDisplay::target);
    t.Field("zoom", &MinimapDisplay::zoom);
    t.Field("rotateWithTarget", &MinimapDisplay::rotateWithTarget);
    t.Field("range", &MinimapDisplay::range);
    t.Operation("SetTarget", &MinimapDisplay::SetTarget);
});

}  // namespace

glm::vec3 MinimapDisplay::Center() const {
    const GameObject* followed = target.Get();
    return followed ? followed->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec2 MinimapDisplay::ToMap(glm::vec3 world) const {
    const glm::vec3 rel = world - Center();
    // Height is dropped, so points above one another share a map position.
    glm::vec2 p{rel.x, rel.z};  // east right, north up
    const GameObject* followed = target.Get();
    if (rotateWithTarget && followed) {
        const glm::vec3 f = followed->GetTransform().Forward();
        const float yaw = std::atan2(f.x, f.z);  // 0 facing +z, growing toward +x
        const float c = std::cos(yaw), s = std::sin(yaw);
        // Facing +x gives yaw 90 degrees, so a point 10 m ahead, (10, 0), becomes (0, 10),
        // straight up.
        p = {c * p.x - s * p.y, s * p.x + c * p.y};  // turn by +yaw so the heading points up
    }
    // Not clamped to range: points beyond the map's edge come back as they are.
    return p * zoom;
}

std::vector<MinimapMarker*> MinimapDisplay::Markers() const {
    std::vector<MinimapMarker*> out;
    for (MinimapMarker* m : GetEngine().FindObjectsOfType<MinimapMarker>())
        if (m->Shown()) out.push_back(m);
    return out;
}

void MinimapDisplay::DumpRuntime(nlohmann::json& out) const {
    const glm::vec3 c = Center();
    out["center"] = {c.x, c.y, c.z};
    auto markers = nlohmann::json::array();
    for (const MinimapMarker* m : Markers())
        markers.push_back(ObjectPath(m->GetGameObject()));
    out["markers"] = std::move(markers);
}

}  // namespace hr
