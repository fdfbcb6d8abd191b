#include "game/frontend/T_Text.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<T_Text> kT_Text("T_Text", [](auto& t) {
    t.Field("Statement", &T_Text::Statement);
    t.Field("MyText", &T_Text::MyText);
    t.Field("clip", &T_Text::clip);
    t.Operation("funRecall", &T_Text::funRecall);
    t.Operation("ButtonClick", &T_Text::ButtonClick);
});

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Appends `statement` to `text` one character (UTF-8 code point) at a time, 0.04 s apart; the first
// appears at once.
hr::Task TypeStatement(hr::Ref<hr::Text> text, std::string statement) {
    for (std::size_t i = 0; i < statement.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(statement[i])), statement.size() - i);
        hr::Text* target = text.Get();
        if (!target) co_return;
        target->SetText(target->text + statement.substr(i, n));
        i += n;
        co_await hr::WaitSeconds(0.04);
    }
}

}  // namespace

void T_Text::Start() {
    funRecall();
}

void T_Text::funRecall() {
    Type();
}

void T_Text::Type() {
    StopCoroutine(typing_);
    typing_ = StartCoroutine(TypeStatement(MyText, Statement), "typing");
}

void T_Text::ButtonClick() {
    if (auto* source = GetGameObject().GetComponent<hr::AudioSource>())
        source->PlayOneShot(clip, 0.8f);
    else
        hr::Log::Errorf("{}: no audio source to play its clip on", GetGameObject().Path());
}

}  // namespace game
