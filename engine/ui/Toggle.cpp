/*
 * Flips or sets an on/off state; a tap goes through Click, which checks, records the selection and
 * then uses SetIsOn like code does.
 */
#include "engine/ui/Toggle.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Toggle> kToggle("Toggle", [](TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::isOn);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Field("graphic", &Toggle::graphic);
    t.Operation("SetIsOn", &Toggle::SetIsOn);
    t.Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    t.Operation("Click", &Toggle::Click);
});

}  // namespace

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    // Stored before raising, so a listener that reads IsOn() sees the new state.
    isOn = value;
    Raise(onValueChanged, "onValueChanged", value);
}

void Toggle::Click() {
    if (!CanClick()) return;
    MarkSelected();
    SetIsOn(!isOn);
}

}  // namespace hr
