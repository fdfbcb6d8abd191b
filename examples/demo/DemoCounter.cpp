#include "examples/demo/DemoCounter.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/SavedKeys.h"
#include "engine/serial/Registry.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoCounter> kDemoCounter("DemoCounter", [](auto& t) {
    t.Field("key", &DemoCounter::key);
    t.Field("label", &DemoCounter::label);
    t.Field("prefix", &DemoCounter::prefix);
    t.Operation("Count", &DemoCounter::Count);
    t.Operation("ResetCount", &DemoCounter::ResetCount);
});

const hr::SavedKeyDeclarations kDemoKeys({{"DemoClicks", hr::StoreType::Int}});

}  // namespace

void DemoCounter::Start() {
    clicks_ = GetEngine().Store().GetInt(key, 0);
    hr::Log::Infof("demo: {} read back from the store: {}", key, clicks_);
    Show();
}

// The count goes up from what the store holds at the tap, not from a copy read earlier (a tap may
// come before Start), and is shown only once the store has taken it.
void DemoCounter::Count() {
    const int stored = GetEngine().Store().GetInt(key, 0);
    if (stored == std::numeric_limits<int>::max()) {
        hr::Log::Errorf("demo: {} is at its largest, {}; the tap is not counted", key, stored);
        return;
    }
    const int next = stored + 1;
    if (!GetEngine().Store().SetInt(key, next)) {
        hr::Log::Errorf("demo: click {} was not stored as {}", next, key);
        return;
    }
    clicks_ = next;
    hr::Log::Infof("demo: click {} stored as {}", clicks_, key);
    Show();
}

void DemoCounter::ResetCount() {
    if (!GetEngine().Store().SetInt(key, 0)) {
        hr::Log::Errorf("demo: {} was not reset", key);
        return;
    }
    clicks_ = 0;
    Show();
}

void DemoCounter::Show() {
    if (hr::Text* text = label.Get()) text->SetText(prefix + std::to_string(clicks_));
}

void DemoCounter::DumpRuntime(nlohmann::json& out) const {
    out["clicks"] = clicks_;
}

}  // namespace demo
