// SidePlayers: where the family's members lie in bed and sit in the car, kept together for the scenes
// that place them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class SidePlayers : public hr::Component {
public:
    hr::Ref<hr::GameObject> BedMother;
    hr::Ref<hr::GameObject> BedFather;
    hr::Ref<hr::GameObject> BedSon;
    hr::Ref<hr::GameObject> BedDaughter;
    hr::Ref<hr::GameObject> CarMother;
    hr::Ref<hr::GameObject> CarFather;
    hr::Ref<hr::GameObject> CarSon;
    hr::Ref<hr::GameObject> CarDaughter;
};

}  // namespace game
