// Small components that record what the engine calls on them, shared by the core tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace hrtest {

// Appends "<name>.<Hook>" to a shared journal for every lifecycle hook.
class Recorder : public hr::Component {
public:
    Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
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

private:
    void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }
    std::vector<std::string>* journal_;
    std::string name_;
};

}  // namespace hrtest
