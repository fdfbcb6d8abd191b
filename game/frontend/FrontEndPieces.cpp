#include "game/frontend/FrontEndPieces.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/presentation/SoundManager.h"

namespace game {

void SetCoinsText(const hr::GameObject* bar, int coins) {
    if (!bar) return;
    std::string text = std::to_string(coins);
    for (hr::Text* t : bar->GetComponentsInChildren<hr::Text>(true))
        t->SetText(text);
}

void PlayOneShot(const hr::AudioClip* clip) {
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayOneShot(clip);
}

std::optional<int> SavedInt(std::string_view key, std::string_view reader) {
    hr::Engine* engine = hr::Engine::Current();
    if (!engine) return std::nullopt;
    const hr::KeyValueStore& store = engine->Store();
    if (!store.HasKey(key)) return std::nullopt;
    // A stored integer reads the same whatever the fallback; another kind reads as the fallback.
    const int low = store.GetInt(key, std::numeric_limits<int>::min());
    const int high = store.GetInt(key, std::numeric_limits<int>::max());
    if (low != high) {
        hr::Log::Errorf("{}: saved \"{}\" is not an integer; read as missing", reader, key);
        return std::nullopt;
    }
    return low;
}

}  // namespace game
