// InputSystem: the virtual input of a run — named axes, named buttons and keys by code — as every
// component of a frame sees it.
//
// Input drivers (the script, keyboard and mouse, a bot) write it at the start of each frame, from the
// module's BeginFrame, before physics and Update. An axis holds its value until it is written again. A
// button or key is held from its down to its up; GetButtonDown / GetButtonUp (and the key forms) are
// true for exactly the frame in which the change was written. A down and an up in the same frame give a
// tap: down and up both seen that frame, not held afterwards. Reading or writing a name that is not
// defined reads 0 / false and logs one warning per name. Components read it through hr::Input.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

class InputSystem;

// A source of input; Feed writes this frame's changes into the input system.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    virtual void Feed(InputSystem& input, Engine& engine) = 0;
};

class InputSystem : public EngineModule {
public:
    // Starts with the axes "Horizontal", "Vertical", "Mouse X", "Mouse Y" and the buttons "Jump",
    // "Sprint", "Fire1".
    InputSystem();
    // The engine's input, created on first use.
    static InputSystem& Of(Engine& engine);

    // --- names ---------------------------------------------------------------------------------
    void DefineAxis(std::string name);
    void DefineButton(std::string name);
    bool HasAxis(std::string_view name) const { return axes_.contains(name); }
    bool HasButton(std::string_view name) const { return buttons_.contains(name); }

    // --- drivers, fed in the order added ------------------------------------------------------
    template <class D, class... Args>
    D& AddDriver(Args&&... args) {
        auto driver = std::make_unique<D>(std::forward<Args>(args)...);
        D& ref = *driver;
        drivers_.push_back(std::move(driver));
        return ref;
    }
    template <class D>
    D* FindDriver() const {
        for (const auto& d : drivers_)
            if (auto* found = dynamic_cast<D*>(d.get())) return found;
        return nullptr;
    }

    // --- writing: for drivers, from Feed -------------------------------------------------------
    void SetAxis(std::string_view name, float value);  // a value that is not finite is refused
    void SetButton(std::string_view name, bool down);
    void SetKey(int code, bool down);

    // --- reading ------------------------------------------------------------------------------
    // Virtual axes are not smoothed: both forms give the value as written.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;

    // Ends the previous frame's edges, then lets every driver write.
    ModuleRank Rank() const override { return ModuleRank::Input; }
    void BeginFrame(Engine& engine) override;
    // "input": {"axes": {name: value}, "buttons": [held], "keys": [held key names]}.
    void Dump(nlohmann::json& out) const override;

private:
    struct Switch {
        bool held = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
        void Write(bool down);
    };
    const Switch* Button(std::string_view name) const;
    const Switch* Key(int code) const;
    void WarnOnce(std::string_view what, std::string_view name) const;

    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, Switch, std::less<>> buttons_;
    std::map<int, Switch> keys_;
    std::vector<std::unique_ptr<InputDriver>> drivers_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hr
