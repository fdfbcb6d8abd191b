#include "examples/demo/DemoCounter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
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

}  // namespace

void DemoCounter::Start() {
    clicks_ = engine().Store().GetInt(key, 0);
    hr::Log::Infof("demo: {} read back from the store: {}", key, clicks_);
    Show();
}

void DemoCounter::Count() {
    ++clicks_;
    engine().Store().SetInt(key, clicks_);
    hr::Log::Infof("demo: click {} stored as {}", clicks_, key);
    Show();
}

void DemoCounter::ResetCount() {
    clicks_ = 0;
    engine().Store().SetInt(key, 0);
    Show();
}

void DemoCounter::Show() {
    if (hr::Text* text = label.Get()) text->SetText(prefix + std::to_string(clicks_));
}

void DemoCounter::DumpRuntime(nlohmann::json& out) const {
    out["clicks"] = clicks_;
}

}  // namespace demo
