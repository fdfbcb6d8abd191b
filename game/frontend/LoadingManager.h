// LoadingManager: the loading screen before the gameplay scene. One second after it starts it may
// request an interstitial (before levels 0, 5, 13 and 18 of the gameplay scene), then loads
// `sceneToLoad` in the background and shows the progress on `loadingFiller`'s image.
//
// The background load reports at most 0.9 while it waits to switch scenes; the bar shows that as full.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class LoadingManager : public hr::Component {
public:
    hr::Ref<hr::GameObject> loadingFiller;  // an object with an Image
    std::string sceneToLoad;                // "MainScene" in the game

    void Start() override;

private:
    hr::Task Load();
};

}  // namespace game
