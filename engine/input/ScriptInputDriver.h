// ScriptInputDriver: the input of a command-line script ("axis Vertical 1", "button Sprint down",
// "key W up").
//
// The script's commands run between frames; each change is queued and written, in order, at the start
// of the next frame, so its pressed or released edge is seen by that whole frame and only by it. Names
// are checked when written: the runner should test InputSystem::HasAxis / HasButton first to report a
// bad script line.
#pragma once

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace hr {

class ScriptInputDriver : public InputDriver {
public:
    void SetAxis(std::string name, float value);
    void SetButton(std::string name, bool down);
    void SetKey(int code, bool down);
    bool HasPending() const { return !pending_.empty(); }

    void Feed(InputSystem& input, Engine& engine) override;

private:
    struct Change {
        enum class Kind { Axis, Button, Key } kind;
        std::string name;
        int code = 0;
        float value = 0.0f;
        bool down = false;
    };
    std::vector<Change> pending_;
};

}  // namespace hr
