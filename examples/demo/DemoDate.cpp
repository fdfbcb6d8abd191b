/*
 * Asks the clock for the date on every update, so a date changed during a run appears at the next
 * one.
 */
#include "examples/demo/DemoDate.h"

#include <fmt/format.h>

#include "engine/platform/Clock.h"
#include "engine/serial/Registry.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoDate> kDemoDate("DemoDate",
                                               [](auto& t) { t.Field("label", &DemoDate::label); });

}  // namespace

void DemoDate::Update() {
    hr::Text* text = label.Get();
    if (!text) return;
    hr::LocalDate today = hr::Clock::Today();
    std::string shown = fmt::format("{}, day {}", today.ToString(), today.dayOfYear);
    // SetText is called only when the wording differs, not on every update.
    if (text->text != shown) text->SetText(shown);
}

}  // namespace demo
