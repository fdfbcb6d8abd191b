// NextDestination: a redirect zone for destination walkers. A walker (tagged "Player" or
// "OtherPlayers") that enters it heads for `Next` from then on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class NextDestination : public hr::Component {
public:
    hr::Ref<hr::GameObject> Next;  // the walker's new destination

    // An entering object without a NavMeshTest has no walker to redirect and is left alone.
    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
