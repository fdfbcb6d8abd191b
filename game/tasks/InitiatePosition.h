// InitiatePosition: the usual start of a character's walk. When it starts it puts the character here
// (Initiate) and/or starts it walking to Destination or along Destinations (Navigation), then goes.
// With neither flag it stays as an arrival point: when the character's AI reports arrival, the
// character is snapped here, and with `clean` sweeps the floor for 5 s before the point goes.
// With aI_controller it instead hands a car its route and lets it drive.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class InitiatePosition : public hr::Component {
public:
    hr::Ref<hr::GameObject> playerObject;  // the character (or car); the family flags override it
    bool teacher = false;
    bool dad = false;
    bool son = false;
    bool daughter = false;
    bool Initiate = false;    // place the character here when it starts
    bool Navigation = false;  // start it walking when it starts
    bool patrol = false;
    bool run = false;
    float runSpeed = 0.0f;                              // agent speed when running, m/s
    float walkSpeed = 0.0f;                             // agent speed when above 0 (wins over runSpeed), m/s
    hr::Ref<hr::GameObject> Destination;                // the only waypoint, or
    std::vector<hr::Ref<hr::GameObject>> Destinations;  // the route
    bool enableDestination = false;                     // activate the first waypoint (its AI checkpoint)
    bool clean = false;                                 // sweep on arrival
    hr::Ref<hr::GameObject> dustParticle;
    bool aI_controller = false;  // hand waypointsContainer to the AI car controller on playerObject
    hr::Ref<hr::GameObject> waypointsContainer;

    // The arrival check, also run every frame: snaps an arrived character here.
    void FixPosition();
    // Ends the sweep: the dust goes, and this object with it.
    void CleanFloor();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void SetPosition();
    void SetNavigation();
};

}  // namespace game
