// LookHere: turns a set of characters when it starts: each faces its LookAt point in its idle pose and,
// if asked, first takes a new place. Then it removes its own object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// One character of a LookHere.
struct LookAtMe {
    hr::Ref<hr::GameObject> Character;
    hr::Ref<hr::GameObject> LookAt;
    bool positionSet = false;  // take Resetposition's pose
    hr::Ref<hr::GameObject> Resetposition;
};

class LookHere : public hr::Component {
public:
    std::vector<LookAtMe> LAM;

    void Start() override;
};

}  // namespace game
