#include "game/data/Scenes.h"

#include "engine/serial/Registry.h"

namespace game {

namespace {
const hr::TypeRegistration<Scenes> kScenes("Scenes", [](auto& t) {
    t.Field("splash", &Scenes::splash);
    t.Field("mainMenu", &Scenes::mainMenu);
    t.Field("gameLoading", &Scenes::gameLoading);
    t.Field("levelSelection", &Scenes::levelSelection);
    t.Field("playerSelection", &Scenes::playerSelection);
    t.Field("mainScene", &Scenes::mainScene);
    t.Field("garage", &Scenes::garage);
});
}  // namespace

}  // namespace game
