// Fridge: the fridge door opens while the player stands in front of it and closes when she leaves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class Fridge : public hr::Component {
public:
    hr::Ref<hr::GameObject> FridgeObj;  // with an animation controller ("open")

    void OnTriggerStay(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;

private:
    void SetOpen(bool open);
};

}  // namespace game
