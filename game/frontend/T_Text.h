// T_Text: types its statement into a text letter by letter, 0.04 s of game time per letter, when it
// starts and again on funRecall. It appends to what the text already shows. TextRepeatText (its own
// pair) is the same typist that starts only on request and clears the text first.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"

namespace game {

// Appends `statement` to `text` one character (UTF-8 code point) at a time, `secondsPerLetter` apart;
// the first appears at once.
hr::Task TypeStatement(hr::Ref<hr::Text> text, std::string statement, double secondsPerLetter = 0.04);

class T_Text : public hr::Component {
public:
    std::string Statement;
    hr::Ref<hr::Text> MyText;
    const hr::AudioClip* clip = nullptr;  // played by ButtonClick

    // Types the statement again (a typing still under way stops first).
    void funRecall();
    // Plays `clip` once on this object's audio source at volume 0.8.
    void ButtonClick();

    void Start() override;

private:
    hr::RoutineHandle typing_;
};

// Plays `clip` once on `owner`'s audio source at volume 0.8 (reported when it has none).
void PlayClipOnOwnSource(hr::Component& owner, const hr::AudioClip* clip);

}  // namespace game
