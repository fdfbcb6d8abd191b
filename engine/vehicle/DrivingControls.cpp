/*
 * Reads two named input axes through one helper, which gives 0 while the component is off and
 * otherwise clamps to -1..1.
 */
#include "engine/vehicle/DrivingControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

// Registered without fields, as there is nothing to configure.
const TypeRegistration<DrivingControls> kDrivingControls("DrivingControls", [](auto&) {});

float Axis(const DrivingControls& controls, const char* name) {
    if (!controls.IsActiveAndEnabled()) return 0.0f;
    return std::clamp(Input::GetAxis(name), -1.0f, 1.0f);
}

}  // namespace

float DrivingControls::Vertical() const {
    return Axis(*this, "Vertical");
}
float DrivingControls::Horizontal() const {
    return Axis(*this, "Horizontal");
}

}  // namespace hr
