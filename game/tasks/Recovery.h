// Recovery: fills a progress bar by `fillAmount` a frame (per frame, not per second); when it is full,
// switches ObjectEnable on and ObjectDisable off and deactivates its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class Recovery : public hr::Component {
public:
    hr::Ref<hr::Image> FIllingBar;
    hr::Ref<hr::GameObject> ObjectEnable;
    hr::Ref<hr::GameObject> ObjectDisable;
    float fillAmount = 0.0f;  // added each frame

    void Update() override;
};

}  // namespace game
