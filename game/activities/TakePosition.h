// TakePosition: brings a character on at this spot when it starts: shown here, then either sent
// walking to Destination (meshOn) or held still with its walker off. The component then removes
// itself (its object stays).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class TakePosition : public hr::Component {
public:
    hr::Ref<hr::GameObject> Obj;
    bool meshOn = false;  // walk to Destination
    hr::Ref<hr::GameObject> Destination;

    void Start() override;
};

}  // namespace game
