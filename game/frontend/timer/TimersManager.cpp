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

hr::Ref<TimersManager> TimersManager::Instance() {
    if (hr::Ref<TimersManager> live = instance_.Get()) return live;
    hr::Engine* engine = hr::Engine::Current();
    if (!engine) return nullptr;
    hr::GameObject* object = engine->CreateObject("~Timer");
    engine->DontDestroyOnLoad(object);
    TimersManager* manager = object->AddComponent<TimersManager>();
    instance_.FirstWins(*manager);  // also claimed in Awake; claimed here in case the object is inactive
    return manager;
}

void TimersManager::Add(std::shared_ptr<Timer> timer) {
    if (!timer) return;
    TimersManager* manager = Instance().Get();
    if (!manager) {
        hr::Log::Error("a timer was added without a running engine; it will never tick");
        return;
    }
    manager->timers_.push_back(std::move(timer));
}

std::size_t TimersManager::TimersCount() {
    TimersManager* manager = instance_.Get().Get();
    return manager ? manager->timers_.size() : 0;
}

void TimersManager::Awake() {
    // A manager placed with the game's services: the first one ticks for the whole run, a later copy
    // (its scene loaded again) retires, so no timer is ticked twice or dropped by a scene change.
    instance_.FirstPersists(*this);
}

void TimersManager::Update() {
    const float dt = GetEngine().time.deltaTime;
    // Timers are only appended while this runs, so the indices below stay put.
    for (std::size_t i = timers_.size(); i-- > 0;) {
        std::shared_ptr<Timer> timer = timers_[i];
        // A timer stopped since the last frame is dropped without a tick (which would only warn).
        if (!timer->IsFinished()) GetEngine().Guard(this, "a timer", [&] { timer->Tick(dt); });
        if (timer->IsFinished()) timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TimersManager::DumpRuntime(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const auto& t : timers_)
        list.push_back({{"totalTime", t->TotalTime()}, {"passedTime", t->PassedTime()}});
    out["timers"] = std::move(list);
}

}  // namespace game
