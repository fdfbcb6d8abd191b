// T_Text: types its statement into a text letter by letter, 0.04 s of game time per letter, when it
// starts and again on funRecall. It appends to what the text already shows.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"

namespace game {

class T_Text : public hr::Component {
public:
    std::string Statement;
    hr::Ref<hr::Text> MyText;
    const hr::AudioClip* clip = nullptr;  // played by ButtonClick

    // Types the statement again (a typing still under way stops first).
    virtual void funRecall();
    // Plays `clip` once on this object's audio source at volume 0.8.
    void ButtonClick();

    void Start() override;

protected:
    // Starts typing the statement after what the text shows, stopping a typing under way.
    void Type();

private:
    hr::RoutineHandle typing_;
};

}  // namespace game
