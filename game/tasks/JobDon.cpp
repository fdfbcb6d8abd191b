/*
 * Swaps two popups by activating one game object and deactivating the other. Both references must
 * be set, since they are used without a check.
 */
#include "game/tasks/JobDon.h"

#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

const hr::TypeRegistration<JobDon> kJobDon("JobDon", [](hr::TypeBuilder<JobDon>& t) {
    t.Field("GoodDon_Popup", &JobDon::GoodDon_Popup);
    t.Field("LevelComplete_Popup", &JobDon::LevelComplete_Popup);
    t.Operation("NoThanks", &JobDon::NoThanks);
    t.Operation("DoubleCOins", &JobDon::DoubleCOins);
});

}  // namespace

void JobDon::Start() {
    GoodDon_Popup->GetGameObject().SetActive(true);
    LevelComplete_Popup->GetGameObject().SetActive(false);
}

void JobDon::NoThanks() {
    PlayButtonClick();
    GoodDon_Popup->GetGameObject().SetActive(false);
    LevelComplete_Popup->GetGameObject().SetActive(true);
}

void JobDon::DoubleCOins() {
    // Reusing the decline path plays the click and brings back the level-complete popup before the
    // doubling is requested, so that popup shows whatever comes of the request.
    NoThanks();
    GameManager::Instance()->DoubleCoins();
}

}  // namespace game
