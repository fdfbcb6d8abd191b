// MyPlayer: the clothes-change spot on the player character. Standing in a volume tagged "Cloth"
// shows ClothButton; the button changes the outfit (a material of Clothes on PlayerMesh's skinned
// mesh, saved under "Cloth") and, in the few levels that use it (1, 17, 23, 28), carries the level on.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class MyPlayer : public hr::Component {
public:
    std::vector<hr::Material*> Clothes;  // one material per outfit number
    hr::Ref<hr::GameObject> PlayerMesh;  // carries the SkinnedMeshRenderer of the body
    hr::Ref<hr::GameObject> ClothButton;
    hr::Ref<hr::GameObject> particle;                      // effect shown for the second the change takes
    hr::Ref<hr::GameObject> next0, next9, next11, next14;  // the links that carry levels 1, 17, 23, 28 on

    // The button: plays the click, takes the remembered clothes spot out of play, hides the button and
    // the joystick; level 28 then dresses outfit 0, level 17 activates next9.
    void ChangingCloth();
    // Saves and applies outfit `ClothNumber`, plays the effect for 1 s, carries levels 1, 23 and 28 on
    // and removes the clothes spot. A number with no material is reported and not applied. No click of
    // its own: it follows ChangingCloth on the same button, or an action point's end.
    void SelectSchoolClothes(int ClothNumber);
    // Plays the click and applies the saved outfit ("Cloth").
    void ChangeClothes();

    // The clothes spot last touched, and the outfit last applied by ChangeClothes.
    hr::GameObject* Temp() const { return temp_.Get(); }
    int Cloth() const { return cloth_; }

    void OnTriggerStay(hr::Collider& other) override;
    void OnTriggerExit(hr::Collider& other) override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    bool ApplyOutfit(int number);
    hr::Task ShowChange();

    hr::Ref<hr::GameObject> temp_;
    int cloth_ = 0;
};

}  // namespace game
