/*
 * Registers the configured scene names for loading as part of the configuration, marking each
 * field with NamesScene so that its text is known to name a scene rather than being free text.
 */
#include "game/data/Scenes.h"

#include "engine/serial/Registry.h"

namespace game {

namespace {
const hr::TypeRegistration<Scenes> kScenes("Scenes", [](auto& t) {
    t.Field("splash", &Scenes::splash).NamesScene();
    t.Field("mainMenu", &Scenes::mainMenu).NamesScene();
    t.Field("gameLoading", &Scenes::gameLoading).NamesScene();
    t.Field("levelSelection", &Scenes::levelSelection).NamesScene();
    t.Field("playerSelection", &Scenes::playerSelection).NamesScene();
    t.Field("mainScene", &Scenes::mainScene).NamesScene();
    t.Field("garage", &Scenes::garage).NamesScene();
});
}  // namespace

}  // namespace game
