// LookMe: circles a target: every frame its object faces Target and steps sideways (its own right) at
// 1 m/s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class LookMe : public hr::Component {
public:
    hr::Ref<hr::GameObject> Target;

    void Update() override;
};

}  // namespace game
