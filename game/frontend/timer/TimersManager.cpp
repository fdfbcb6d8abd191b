#include "game/frontend/timer/TimersManager.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

// Runtime only: its timers hold code, not settings.
const hr::TypeRegistration<TimersManager> kTimersManager("TimersManager", [](auto&) {});

}  // namespace

hr::Ref<TimersManager> TimersManager::instance;

TimersManager* TimersManager::Instance() {
    if (TimersManager* live = instance.Get()) return live;
    hr::Engine* engine = hr::Engine::Current();
    if (!engine) return nullptr;
    hr::GameObject* object = engine->CreateObject("~Timer");
    engine->DontDestroyOnLoad(object);
    TimersManager* manager = object->AddComponent<TimersManager>();
    instance = manager;  // also set by Awake; set here in case the object is inactive
    return manager;
}

void TimersManager::Add(std::shared_ptr<Timer> timer) {
    if (!timer) return;
    TimersManager* manager = Instance();
    if (!manager) {
        hr::Log::Error("a timer was added without a running engine; it will never tick");
        return;
    }
    manager->timers.push_back(std::move(timer));
}

std::size_t TimersManager::TimersCount() {
    TimersManager* manager = instance.Get();
    return manager ? manager->timers.size() : 0;
}

void TimersManager::Awake() {
    if (!instance) instance = this;
}

void TimersManager::Update() {
    const float dt = GetEngine().time.deltaTime;
    // Timers are only appended while this runs, so the indices below stay put.
    for (std::size_t i = timers.size(); i-- > 0;) {
        std::shared_ptr<Timer> timer = timers[i];
        // A timer stopped since the last frame is dropped without a tick (which would only warn).
        if (!timer->IsFinished()) GetEngine().Guard(this, "a timer", [&] { timer->Tick(dt); });
        if (timer->IsFinished()) timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TimersManager::DumpRuntime(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const auto& t : timers)
        list.push_back({{"totalTime", t->TotalTime()}, {"passedTime", t->PassedTime()}});
    out["timers"] = std::move(list);
}

}  // namespace game
