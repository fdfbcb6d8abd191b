// What the front-end screens share: the rewarded-video message popup (an image panel whose first child
// shows the outcome sprite, with a text line), the coin counter, the click sound, saved integers read
// with their kind checked, and a rewarded video whose outcomes reach a component only while it lives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchVideo.h"

namespace game {

// Sets the outcome sprite on the popup's first child, activates the popup and sets its text.
void ShowVideoPopup(const hr::Ref<hr::Image>& popup, const hr::Sprite* sprite, const hr::Ref<hr::Text>& text,
                    const std::string& message);
// Deactivates the popup if it is up (active and its image enabled).
void HideVideoPopup(const hr::Ref<hr::Image>& popup);
// Every text under `bar` shows the balance.
void SetCoinsText(const hr::GameObject* bar, int coins);
// The sound manager's button click, when there is a sound manager.
void ButtonClick();
// The sound manager's one-shot of `clip`, when there is a sound manager.
void PlayOneShot(const hr::AudioClip* clip);

// Runs `open` after the advert-loading overlay's three phases (SceneShift as AdLoad.ShowPanel takes
// it), or at once when there is no overlay.
void AfterAdPanel(std::function<void()> open, bool sceneShift);
// Loads a scene by name at the end of the frame, on the current engine.
void LoadSceneNamed(const std::string& name);

// A saved integer: empty when the key is missing; a value of another kind is reported (naming the key
// and `reader`) and read as missing.
std::optional<int> SavedInt(std::string_view key, std::string_view reader);

// Asks for a rewarded video whose outcomes run on `owner`, if it still lives then.
template <class T>
void WatchVideoFor(T& owner, void (T::*watched)(), void (T::*notWatched)()) {
    hr::Ref<T> self = &owner;
    WatchVideo::WatchRewardedVideo(
        [self, watched] {
            if (T* o = self.Get()) (o->*watched)();
        },
        [self, notWatched] {
            if (T* o = self.Get()) (o->*notWatched)();
        });
}

}  // namespace game
