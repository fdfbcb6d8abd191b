// GameProgression: a one-time highlight of a scene, shown the first time the scene starts on this
// device. It dims the scene with an overlay, switches items, lifts chosen buttons above the overlay
// and locks the scroll view; then it saves 1 under `key`, so later starts skip it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class GameProgression : public hr::Component {
public:
    std::string key;                                // the saved one-time flag
    std::vector<hr::Ref<hr::GameObject>> OnItems;   // activated, after OffItems
    std::vector<hr::Ref<hr::GameObject>> OffItems;  // deactivated
    hr::Ref<hr::Image> fade;                        // the dimming overlay
    bool anotherparent = false;                     // move parentchange_btns under parentobj
    std::vector<hr::Ref<hr::Button>> parentchange_btns;
    hr::Ref<hr::GameObject> parentobj;  // sits above the overlay
    hr::Ref<hr::ScrollRect> sr;         // optional: disabled so the list stays on the highlighted buttons

    // Deactivates OffItems, then activates OnItems.
    void ItemChange();

    void Start() override;
};

}  // namespace game
