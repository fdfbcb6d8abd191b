// WashHands: hand washing shown as a short cut. The player walking in sets off a fade; behind it the
// player and the main camera give way to the cut camera and the hand-washing figure of the selected
// character for 4 s; then everything is put back and the chain goes on at Next. Once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class WashHands : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> HandwashPlayer;  // one per selectable character
    hr::Ref<hr::GameObject> CutCamera;
    hr::Ref<hr::GameObject> Next;

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Washing();
    // The cut on (true) or back to play (false).
    void SwitchCut(bool cut, hr::GameObject* figure);

    bool washing_ = false;
};

}  // namespace game
