// LevelServices: brings the run's services into a scene entered without the front end (a start
// straight into the loading screen or the gameplay scene, as in development and scenario tests): the
// sound manager, the advert service and the advert-loading overlay, each placed from its prefab when it
// wakes, and only when no live one exists. Each service then keeps itself across scene changes.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class LevelServices : public hr::Component {
public:
    std::string soundManager = "services/SoundManager";  // prefab names
    std::string adsManager = "services/AdsManager";
    std::string adLoading = "AdLoading";

    void Awake() override;

private:
    void Place(const std::string& prefab);
};

}  // namespace game
