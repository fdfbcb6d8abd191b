/*
 * Runs one coroutine per Start that waits, shows the target and logs the message.
 */
#include "examples/demo/DemoTimer.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoTimer> kDemoTimer("DemoTimer", [](auto& t) {
    t.Field("delay", &DemoTimer::delay);
    t.Field("target", &DemoTimer::target);
    t.Field("message", &DemoTimer::message);
});

}  // namespace

void DemoTimer::Start() {
    StartCoroutine(ShowLater(), "DemoTimer.ShowLater");
}

hr::Task DemoTimer::ShowLater() {
    co_await hr::WaitSeconds(delay);
    // The target is looked up after the wait, so one destroyed meanwhile is skipped; the message
    // is logged regardless.
    if (hr::GameObject* shown = target.Get()) shown->SetActive(true);
    hr::Log::Info(message);
}

}  // namespace demo
