// TextRepeatText: on funRecall, clears its text and types the statement into it letter by letter
// (as T_Text does); it does nothing when it starts.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class TextRepeatText : public hr::Component {
public:
    std::string Statement;
    hr::Ref<hr::Text> MyText;
    const hr::AudioClip* clip = nullptr;  // played by ButtonClick

    // Clears the text and types the statement (a typing still under way stops first).
    void funRecall();
    // Plays `clip` once on this object's audio source at volume 0.8.
    void ButtonClick();

private:
    hr::RoutineHandle typing_;
};

}  // namespace game
