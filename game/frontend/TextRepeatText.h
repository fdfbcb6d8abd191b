// TextRepeatText: the typist of T_Text that starts only when asked: on funRecall it clears its text
// and types the statement into it letter by letter; it does nothing when it starts.
#pragma once

#include "game/frontend/T_Text.h"

namespace game {

class TextRepeatText : public T_Text {
public:
    // Clears the text and types the statement (a typing still under way stops first).
    void funRecall() override;

    void Start() override {}
};

}  // namespace game
