#include "game/frontend/TextRepeatText.h"

#include "engine/serial/Registry.h"
#include "game/frontend/T_Text.h"

namespace game {
namespace {

const hr::TypeRegistration<TextRepeatText> kTextRepeatText("TextRepeatText", [](auto& t) {
    t.Field("Statement", &TextRepeatText::Statement);
    t.Field("MyText", &TextRepeatText::MyText);
    t.Field("clip", &TextRepeatText::clip);
    t.Operation("funRecall", &TextRepeatText::funRecall);
    t.Operation("ButtonClick", &TextRepeatText::ButtonClick);
});

}  // namespace

void TextRepeatText::funRecall() {
    StopCoroutine(typing_);
    if (hr::Text* text = MyText.Get()) text->SetText("");
    typing_ = StartCoroutine(TypeStatement(MyText, Statement), "TextRepeatText.typing");
}

void TextRepeatText::ButtonClick() {
    PlayClipOnOwnSource(*this, clip);
}

}  // namespace game
