/*
 * Adds up frame times and writes the rounded total to the text; the count runs on even when there
 * is no text to show it.
 */
#include "game/activities/Counter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Counter> kCounter("Counter", [](hr::TypeBuilder<Counter>& t) {
    t.Field("timer", &Counter::timer);
    t.Field("abc", &Counter::abc);
});

}  // namespace

void Counter::Update() {
    // The sum keeps its fraction and only the display is rounded, so 1.4 shows 1 and 1.5 shows 2.
    timer += GetEngine().time.deltaTime;
    // Whole seconds, halves away from zero.
    if (hr::Text* text = abc.Get()) text->SetText(std::to_string(std::lround(timer)));
}

}  // namespace game
