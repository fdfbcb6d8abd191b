/*
 * Clears the text before the inherited typing starts, because that typing appends and a repeated
 * call would otherwise pile up copies.
 */
#include "game/frontend/TextRepeatText.h"

#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<TextRepeatText> kTextRepeatText("TextRepeatText",
                                                           [](auto& t) { t.template Base<T_Text>(); });

}  // namespace

void TextRepeatText::funRecall() {
    if (hr::Text* text = MyText.Get()) text->SetText("");
    Type();
}

}  // namespace game
