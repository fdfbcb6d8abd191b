// ClassScheduleOk: the OK of the class schedule panel; it brings in what follows and puts the panel away.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class GameManager;

class ClassScheduleOk : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Enables;
    std::vector<hr::Ref<hr::GameObject>> Disables;
    hr::Ref<GameManager> GM;  // found when the component starts; not otherwise used

    // The OK button: Enables on, then Disables off.
    void ClassOk();
    void EnableObjects();
    void DisableObjects();

    void Start() override;
};

}  // namespace game
