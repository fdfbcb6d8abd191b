// HideMe: a hiding place's entrance: a pupil (tagged "OtherPlayers") walking in vanishes into it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class HideMe : public hr::Component {
public:
    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
