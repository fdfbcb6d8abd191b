#include "engine/ui/Text.h"

#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<Text> kText("Text", [](auto& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    t.Field("fontSize", &Text::fontSize);
    t.Operation("SetText", &Text::SetText);
    t.Operation("SetFontSize", &Text::SetFontSize);
});

}  // namespace
}  // namespace hr
