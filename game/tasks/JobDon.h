// JobDon: the job-done popup. When it starts it shows GoodDon_Popup over the level-complete popup; the
// player either declines (NoThanks) or doubles the level's coins with a rewarded video (DoubleCOins),
// and the level-complete popup comes back either way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class JobDon : public hr::Component {
public:
    hr::Ref<hr::Image> GoodDon_Popup;
    hr::Ref<hr::Image> LevelComplete_Popup;

    void NoThanks();
    // NoThanks, then the level flow controller's reward-doubling video.
    void DoubleCOins();

    void Start() override;
};

}  // namespace game
