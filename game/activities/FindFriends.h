// FindFriends: one hiding place of hide and seek. Searching it (the player walking in) shows the status
// panel: a friend caught, with the count out of 3, or nobody here. The place is then gone, so none is
// searched twice; the third friend found wins the level a second later. The count is shared by every
// hiding place and starts again at 0 when a place starts.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class GameManager;

class FindFriends : public hr::Component {
public:
    static inline int friendsCount = 0;  // friends found so far, shared by every hiding place

    bool Caught = false;                   // somebody hides here
    hr::Ref<hr::GameObject> HidingPerson;  // stands up when found
    hr::Ref<hr::GameObject> StatusPanel;   // with an animation controller that plays "StatusText"
    hr::Ref<hr::Text> Status;
    hr::Ref<GameManager> GM;  // found when it starts

    // Wins the level and removes the hiding place.
    void FinishLevel();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;
    // {"friendsCount", "searched"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool searched_ = false;
};

}  // namespace game
