// PickKids: the pick-up point of a drive. When the car (tagged "Player") drives in it is braked hard
// and its controls are taken; 2 s later a fade hides the children getting in, and 1 s after that the
// car drives normally again and the chain goes on at Next. Once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class PickKids : public hr::Component {
public:
    hr::Ref<hr::GameObject> Next;

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Picking();

    bool picking_ = false;
};

}  // namespace game
