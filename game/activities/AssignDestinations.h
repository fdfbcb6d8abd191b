// AssignDestinations: sends a character's walker on to its next destination, at the start or when a
// teacher (tagged "Teachers") walks into this volume; in the latter case the walk begins 2 s later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class AssignDestinations : public hr::Component {
public:
    hr::Ref<hr::GameObject> NextDestination;
    hr::Ref<hr::GameObject> Person;  // carries the walker
    bool Onstart = false;            // give the destination when the component starts
    bool OnSetPos = false;           // the walker snaps onto its pose on arrival

    // Switches the person's walker on.
    void StartWalk();

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
