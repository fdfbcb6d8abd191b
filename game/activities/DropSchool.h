// DropSchool: the stop at the school on the morning drive. When the car (tagged "Player") drives in it
// is braked hard for a second, then drives normally again and the chain goes on at nextParticle. Once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class GameManager;

class DropSchool : public hr::Component {
public:
    hr::Ref<hr::GameObject> temp;          // the car that drove in
    hr::Ref<hr::GameObject> nextParticle;  // activated at the end
    hr::Ref<GameManager> GM;               // the level flow controller, found when it starts
    // Not used: where the family would get out, and who.
    hr::Ref<hr::GameObject> Destination;
    hr::Ref<hr::GameObject> FatherPositionOut;
    hr::Ref<hr::GameObject> SonPositionOut;
    hr::Ref<hr::GameObject> DaghterPositionOut;
    hr::Ref<hr::GameObject> MotherPositionOut;
    bool SonOut = false;
    bool DaughterOut = false;
    bool FatherOut = false;
    bool MotherOut = false;

    void Start() override;
    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task Dropping();
};

}  // namespace game
