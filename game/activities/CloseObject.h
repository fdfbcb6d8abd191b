// CloseObject: switches its own object off a whole number of seconds after it starts.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CloseObject : public hr::Component {
public:
    int CloseinGivenTime = 0;  // seconds

    void CloseThisObject();

    void Start() override;
};

}  // namespace game
