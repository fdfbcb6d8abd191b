// OnBording: hides the tutorial pointers once the player has opened the level information popup
// (saved "tutroilValue" is 1), and keeps `IAP` hidden until then.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class OnBording : public hr::Component {
public:
    std::vector<hr::Ref<hr::Image>> ArrowUI;  // the pointers
    hr::Ref<hr::GameObject> IAP;              // optional

    void Awake() override;
    void Start() override;
};

}  // namespace game
