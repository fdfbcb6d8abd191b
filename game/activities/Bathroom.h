// Bathroom: a bathroom visit. The player walking in takes its marker and its objects away for 7 s
// (the time inside), then they come back and the chain goes on at NextParticle. Once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class Bathroom : public hr::Component {
public:
    hr::Ref<hr::GameObject> ThisParticle;  // its marker
    hr::Ref<hr::GameObject> NextParticle;
    std::vector<hr::Ref<hr::GameObject>> ObjectsOnOff;  // away while inside

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Inside();

    bool inside_ = false;
};

}  // namespace game
