// DoorTrigger: the trigger volume (with a box collider) around a door. The player or an AI character
// ("AI_Bot") walking in opens the closed door away from them, and 0.5 s after they walk out it closes.
// For the player only, the door sound plays once per visit and the object lists switch on every entry.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/tasks/Door.h"

namespace game {

class DoorTrigger : public hr::Component {
public:
    hr::Ref<game::Door> Door;  // the leaf it drives
    std::vector<hr::Ref<hr::GameObject>> Obj_Enables;
    std::vector<hr::Ref<hr::GameObject>> Obj_Disables;

    // Switches the volume off for 0.5 s while the door closes, so a character still standing in it
    // does not reopen it at once; when the volume is back, whoever stands there opens it again.
    void Close();
    // Switches the volume's box collider back on.
    void ColliderEnable();
    void Enables();
    void Disables();
    // Closes an open door 1 s later (action points shut the oven this way).
    void DoorClose();

    // The door sound was played for the current visit of the player.
    bool Once() const { return once_; }

    void OnTriggerEnter(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    // {"once"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool DoorIsOpen() const;
    void CloseLater(double seconds);

    bool once_ = false;
};

}  // namespace game
