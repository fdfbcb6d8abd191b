// ChairBack: slides its chair back as someone sits down — from when it starts, one metre a second along
// its own left axis (right with Lab) for `speed` seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ChairBack : public hr::Component {
public:
    bool stop = false;   // the slide is over
    bool Lab = false;    // slide to the right instead of the left
    float speed = 0.0f;  // seconds the chair slides

    void ChairStop();

    void Start() override;
    void Update() override;
};

// Starts the slide of `chair` for someone sitting down; a chair without a ChairBack is reported,
// naming `seater` (the object that sits them down).
void SlideChairBack(hr::GameObject& chair, const hr::GameObject& seater);

}  // namespace game
