// Menu: a panel that opens child panels from buttons and closes itself with its back button. When it
// wakes every child panel it names is closed, so a menu tree starts with only its root open.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

class Menu : public hr::Component {
public:
    // A button and the panel it opens.
    struct Transition {
        hr::Ref<hr::Button> button;
        hr::Ref<Menu> menu;
    };

    hr::Ref<hr::Button> backButton;  // optional: closes this panel
    std::vector<Transition> transitions;

    void Awake() override;
};

}  // namespace game
