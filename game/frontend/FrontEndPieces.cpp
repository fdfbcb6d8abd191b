/*
 * Small helpers for the menu screens that turn an unset reference, a missing engine or a wrongly
 * typed saved value into a skipped step or an empty result.
 */
#include "game/frontend/FrontEndPieces.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace game {

void SetCoinsText(const hr::GameObject* bar, int coins) {
    if (!bar) return;
    std::string text = std::to_string(coins);
    for (hr::Text* t : bar->GetComponentsInChildren<hr::Text>(true))
        t->SetText(text);
}

void SetInteractable(const hr::Ref<hr::Button>& button, bool interactable) {
    if (hr::Button* b = button.Get()) b->SetInteractable(interactable);
}

void SetText(const hr::Ref<hr::Text>& text, std::string value) {
    if (hr::Text* t = text.Get()) t->SetText(std::move(value));
}

std::optional<int> SavedInt(std::string_view key, std::string_view reader) {
    hr::Engine* engine = hr::Engine::Current();
    if (!engine) return std::nullopt;
    const hr::KeyValueStore& store = engine->Store();
    const std::optional<hr::StoreType> type = store.TypeOf(key);
    if (!type) return std::nullopt;
    // The kind is checked before GetInt, so a number saved as a string gives an empty result, and
    // a caller's value_or(0) then reads it as 0.
    if (*type != hr::StoreType::Int) {
        hr::Log::Errorf("{}: saved \"{}\" is not an integer; read as missing", reader, key);
        return std::nullopt;
    }
    return store.GetInt(key);
}

}  // namespace game
