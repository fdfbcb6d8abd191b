/*
 * Queues input changes as they are requested and replays them into the InputSystem when Feed runs.
 * One queue holds all three kinds, so their relative order survives.
 */
#include "engine/input/ScriptInputDriver.h"

namespace hr {

void ScriptInputDriver::SetAxis(std::string name, float value) {
    pending_.push_back({Change::Kind::Axis, std::move(name), 0, value, false});
}

void ScriptInputDriver::SetButton(std::string name, bool down) {
    pending_.push_back({Change::Kind::Button, std::move(name), 0, 0.0f, down});
}

void ScriptInputDriver::SetKey(int code, bool down) {
    pending_.push_back({Change::Kind::Key, {}, code, 0.0f, down});
}

void ScriptInputDriver::Feed(InputSystem& input, Engine&) {
    // The queue is emptied before anything is written, so each change is applied once; clear()
    // gives the moved-from vector a definite state.
    auto changes = std::move(pending_);
    pending_.clear();
    for (const Change& c : changes) {
        switch (c.kind) {
            case Change::Kind::Axis:
                input.SetAxis(c.name, c.value);
                break;
            case Change::Kind::Button:
                input.SetButton(c.name, c.down);
                break;
            case Change::Kind::Key:
                input.SetKey(c.code, c.down);
                break;
        }
    }
}

}  // namespace hr
