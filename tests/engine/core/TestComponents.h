// Small components, modules and a scene source that record what the engine calls on them, shared by
// the core tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace hrtest {

// Appends "<name>.<Hook>" to a shared journal for every lifecycle hook.
class Recorder : public hr::Component {
public:
    Recorder(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;

protected:
    void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

// A Recorder that is also visited for FixedUpdate (the plain one is not, to keep journals short).
class FixedRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void FixedUpdate() override { Note("FixedUpdate"); }
};

// An engine module that notes its phases as "<name>.<Phase>"; `N` makes distinct module types.
template <int N = 0>
class JournalModule : public hr::EngineModule {
public:
    JournalModule(std::vector<std::string>* journal, std::string name, hr::ModuleRank rank)
        : journal_(journal), name_(std::move(name)), rank_(rank) {}
    hr::ModuleRank Rank() const override { return rank_; }
    void BeginFrame(hr::Engine&) override {
        Note("BeginFrame");
        if (onBeginFrame) onBeginFrame();
    }
    void FixedStep(hr::Engine&, float dt) override {
        Note("FixedStep");
        stepped += dt;
    }
    void LateFrame(hr::Engine&) override { Note("LateFrame"); }
    void SceneLoaded(hr::Engine&) override { Note("SceneLoaded"); }

    std::function<void()> onBeginFrame;
    double stepped = 0.0;  // physics time: the sum of the fixed steps it was given

private:
    void Note(const char* phase) { journal_->push_back(name_ + "." + phase); }
    std::vector<std::string>* journal_;
    std::string name_;
    hr::ModuleRank rank_;
};

// Scenes made by functions: each builds its objects dormant, as a content loader does.
class FunctionScenes : public hr::SceneSource {
public:
    std::map<std::string, std::function<void(hr::Engine&)>, std::less<>> scenes;

    bool HasScene(std::string_view name) const override { return scenes.find(name) != scenes.end(); }
    bool BuildScene(hr::Engine& engine, std::string_view name, std::string&) override {
        scenes.find(name)->second(engine);
        return true;
    }
};

}  // namespace hrtest
