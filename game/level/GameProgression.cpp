/*
 * Runs a scene highlight once, guarded by a saved flag: a stored value other than 0 ends Start
 * before it touches the scene. Otherwise it shows the overlay, switches the items, moves the
 * buttons when asked and locks the scroll view. The flag is written last.
 */
#include "game/level/GameProgression.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<GameProgression> kGameProgression("GameProgression", [](auto& t) {
    t.Field("key", &GameProgression::key);
    t.Field("OnItems", &GameProgression::OnItems);
    t.Field("OffItems", &GameProgression::OffItems);
    t.Field("fade", &GameProgression::fade);
    t.Field("anotherparent", &GameProgression::anotherparent);
    t.Field("parentchange_btns", &GameProgression::parentchange_btns);
    t.Field("parentobj", &GameProgression::parentobj);
    t.Field("sr", &GameProgression::sr);
    t.Operation("ItemChange", &GameProgression::ItemChange);
});

}  // namespace

void GameProgression::Start() {
    hr::KeyValueStore& store = GetEngine().Store();
    if (store.GetInt(key, 0) != 0) return;
    if (hr::Image* overlay = fade.Get()) overlay->GetGameObject().SetActive(true);
    ItemChange();
    if (anotherparent)
        for (const hr::Ref<hr::Button>& button : parentchange_btns)
            if (hr::Button* b = button.Get()) b->GetGameObject().SetParent(parentobj.Get());
    if (hr::ScrollRect* scroll = sr.Get()) scroll->SetEnabled(false);
    if (!store.SetInt(key, 1))
        hr::Log::Errorf("{}: could not save \"{}\"; the highlight will show again", GetGameObject().Path(),
                        key);
}

// OffItems goes first, so an object in both lists ends up active. As a registered operation this
// can also run by name, without the check of the saved flag.
void GameProgression::ItemChange() {
    hr::SetActiveAll(OffItems, false);
    hr::SetActiveAll(OnItems, true);
}

}  // namespace game
