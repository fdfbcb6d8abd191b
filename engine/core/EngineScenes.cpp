// Scene switching: loads by name from the scene source, now or at the end of the frame, and background
// loads that report progress first.
#include "engine/core/Engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

namespace hr {

namespace {
constexpr float kAsyncProgressStep = 0.3f;
}  // namespace

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) {
    sceneSource_ = std::move(source);
}

bool Engine::LoadScene(std::string_view name) {
    if (!sceneSource_ || !sceneSource_->HasScene(name)) {
        Log::Errorf("scene '{}' cannot be loaded: there is no such scene", name);
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<const AsyncLoad> Engine::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = std::string(name);
    if (!sceneSource_ || !sceneSource_->HasScene(name)) {
        Log::Errorf("scene '{}' cannot be loaded: there is no such scene", name);
        load->isDone = true;
        load->failed = true;
        return load;
    }
    asyncLoads_.push_back(load);
    return load;
}

void Engine::StepAsyncLoads() {
    for (auto& load : asyncLoads_) {
        if (load->progress >= 0.9f) {
            pendingScene_ = load->sceneName;  // switches at the end of this frame
        } else {
            load->progress = std::min(0.9f, load->progress + kAsyncProgressStep);
        }
    }
}

bool Engine::LoadSceneNow(std::string_view name, std::string& error) {
    if (!sceneSource_) {
        error = "no content to load scenes from";
        return false;
    }
    if (!sceneSource_->HasScene(name)) {
        error = fmt::format("there is no scene '{}'", name);
        return false;
    }
    std::vector<GameObject*> old = std::move(sceneRoots_);
    sceneRoots_.clear();
    if (!sceneSource_->BuildScene(*this, name, error)) {
        TeardownAll(sceneRoots_);
        sceneRoots_ = std::move(old);
        return false;
    }
    std::vector<GameObject*> fresh = std::move(sceneRoots_);
    sceneRoots_ = std::move(old);
    TeardownAll(sceneRoots_);
    FlushDestroys();
    // Roots the old scene's hooks created join the new scene.
    fresh.insert(fresh.end(), sceneRoots_.begin(), sceneRoots_.end());
    sceneRoots_ = std::move(fresh);
    sceneName_ = std::string(name);
    std::vector<Ref<GameObject>> entering(sceneRoots_.begin(), sceneRoots_.end());
    for (const Ref<GameObject>& ref : entering)
        if (GameObject* o = ref.Get(); o && !o->entered_) Enter(*o);
    ForEachModule([&](EngineModule& m) { m.SceneLoaded(*this); });
    // A loser of a singleton contest destroys itself in Awake: it goes now, never seeing a frame.
    FlushDestroys();
    return true;
}

void Engine::SwitchScene() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::string error;
    bool ok = LoadSceneNow(name, error);
    for (auto& load : asyncLoads_) {
        if (load->sceneName != name) continue;
        load->isDone = true;
        load->failed = !ok;
        if (ok) load->progress = 1.0f;
    }
    std::erase_if(asyncLoads_, [](const auto& l) { return l->isDone; });
    if (!ok) Log::Errorf("scene '{}' failed to load: {}", name, error);
}

}  // namespace hr
