// LastSeen: the closing scene of a level. The player walking in takes its markers away; 2 s later a
// fade covers the change of scene (its lists switch), and 6 s after that the level is complete.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class LastSeen : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> childparticles;  // its markers
    std::vector<hr::Ref<hr::GameObject>> EnableObjects;
    std::vector<hr::Ref<hr::GameObject>> DisableObject;

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Closing();

    bool closing_ = false;
};

}  // namespace game
