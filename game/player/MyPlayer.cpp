/*
 * Runs the change of clothes from trigger to level progress. The trigger methods show or hide the
 * button and remember the touched spot in temp_; the button handler takes that spot out of play,
 * and an outfit choice then swaps the material and starts a one-second effect. When the effect
 * ends, the level index decides which link is activated, and the spot is destroyed.
 */
#include "game/player/MyPlayer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

// Store key of the outfit number. The trigger methods test a tag spelled the same but written as
// its own literal, so changing one does not change the other.
constexpr const char* kClothKey = "Cloth";

const hr::TypeRegistration<MyPlayer> kMyPlayer("MyPlayer", [](hr::TypeBuilder<MyPlayer>& t) {
    t.Field("Clothes", &MyPlayer::Clothes);
    t.Field("PlayerMesh", &MyPlayer::PlayerMesh);
    t.Field("ClothButton", &MyPlayer::ClothButton);
    t.Field("particle", &MyPlayer::particle);
    t.Field("next0", &MyPlayer::next0);
    t.Field("next9", &MyPlayer::next9);
    t.Field("next11", &MyPlayer::next11);
    t.Field("next14", &MyPlayer::next14);
    t.Operation("ChangingCloth", &MyPlayer::ChangingCloth);
    t.Operation("SelectSchoolClothes", &MyPlayer::SelectSchoolClothes);
    t.Operation("ChangeClothes", &MyPlayer::ChangeClothes);
});

}  // namespace

void MyPlayer::OnTriggerStay(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Cloth")) return;
    ClothButton->SetActive(true);
    // Kept after the character leaves the volume, because ChangingCloth and ShowChange still need
    // the spot then.
    temp_ = &other.GetGameObject();
}

void MyPlayer::OnTriggerExit(hr::Collider& other) {
    if (other.GetGameObject().CompareTag("Cloth")) ClothButton->SetActive(false);
}

void MyPlayer::ChangingCloth() {
    PlayButtonClick();
    // The box goes off before the button is hidden; left on, OnTriggerStay could show the button
    // again while the character still stands in it.
    if (hr::GameObject* spot = temp_.Get())
        if (auto* box = spot->GetComponent<hr::BoxCollider>()) box->SetEnabled(false);
    ClothButton->SetActive(false);
    GameManager& gm = *GameManager::Instance();
    gm.CharacterControlsOff();
    if (gm.currentLevelIndex == 28)
        SelectSchoolClothes(0);
    else if (gm.currentLevelIndex == 17)
        next9->SetActive(true);
}

void MyPlayer::SelectSchoolClothes(int ClothNumber) {
    // Saved only once the material is really on the mesh, so a refused number never reaches the
    // store. The effect starts either way, so the level goes on even then.
    if (ApplyOutfit(ClothNumber)) GetEngine().Store().SetInt(kClothKey, ClothNumber);
    StartCoroutine(ShowChange(), "SelectSchoolClothes");
}

// Levels 23 and 1 give the character controls back here, while level 28 only activates next14. The
// spot is destroyed last and in whichever level this runs; temp_ may be null, as an outfit can be
// chosen without touching a spot.
hr::Task MyPlayer::ShowChange() {
    particle->SetActive(true);
    co_await hr::WaitSeconds(1.0);
    particle->SetActive(false);
    GameManager& gm = *GameManager::Instance();
    if (gm.currentLevelIndex == 28) {
        next14->SetActive(true);
    } else if (gm.currentLevelIndex == 23) {
        next11->SetActive(true);
        gm.CharacterControlsOn();
    } else if (gm.currentLevelIndex == 1) {
        next0->SetActive(true);
        gm.CharacterControlsOn();
    }
    if (hr::GameObject* spot = temp_.Get()) GetEngine().Destroy(spot);
}

void MyPlayer::ChangeClothes() {
    PlayButtonClick();
    // With nothing saved yet this reads 0, the first outfit. cloth_ follows only a successful
    // change.
    int saved = GetEngine().Store().GetInt(kClothKey, 0);
    if (ApplyOutfit(saved)) cloth_ = saved;
}

// Returns true only when the material was swapped; each failure is logged and leaves the mesh as
// it was. PlayerMesh itself must be set, since it is used unchecked.
bool MyPlayer::ApplyOutfit(int number) {
    if (number < 0 || number >= static_cast<int>(Clothes.size())) {
        hr::Log::Errorf("{}: MyPlayer has no outfit {} (Clothes holds {})", GetGameObject().Path(), number,
                        Clothes.size());
        return false;
    }
    auto* mesh = PlayerMesh->GetComponent<hr::SkinnedMeshRenderer>();
    if (!mesh) {
        hr::Log::Errorf("{}: MyPlayer's PlayerMesh {} has no SkinnedMeshRenderer", GetGameObject().Path(),
                        PlayerMesh->Path());
        return false;
    }
    mesh->material = Clothes[number];
    return true;
}

void MyPlayer::DumpRuntime(nlohmann::json& out) const {
    out["temp"] = temp_ ? nlohmann::json(temp_->Path()) : nlohmann::json(nullptr);
    out["cloth"] = cloth_;
}

}  // namespace game
