/*
 * A tap must first pass the refusal check; the button is then marked selected, and only after that
 * do listeners run.
 */
#include "engine/ui/Button.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Button> kButton("Button", [](TypeBuilder<Button>& t) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Operation("Click", &Button::Click);
});

}  // namespace

void Button::Click() {
    if (!CanClick()) return;
    MarkSelected();
    Raise(onClick, "onClick");
}

}  // namespace hr
