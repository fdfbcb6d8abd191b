/*
 * Wires a menu panel's buttons in Awake, one listener for the back button and one for each
 * transition. The listeners hold handles and look the panel up at every press, so a press after
 * the panel is gone does nothing.
 */
#include "game/frontend/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Menu::Transition> kTransition("Transition", [](auto& t) {
    t.Field("button", &Menu::Transition::button);
    t.Field("menu", &Menu::Transition::menu);
});

const hr::TypeRegistration<Menu> kMenu("Menu", [](auto& t) {
    t.Field("backButton", &Menu::backButton);
    t.Field("transitions", &Menu::transitions);
});

}  // namespace

void Menu::Awake() {
    hr::Ref<hr::GameObject> self = &GetGameObject();
    if (hr::Button* back = backButton.Get())
        back->onClick.AddListener([self] {
            if (hr::GameObject* panel = self.Get()) panel->SetActive(false);
        });
    for (const Transition& t : transitions) {
        hr::Ref<hr::GameObject> target;
        if (Menu* menu = t.menu.Get()) {
            target = &menu->GetGameObject();
            menu->GetGameObject().SetActive(false);
        }
        // A transition without a menu still gets its listener, but the target is empty and the
        // press has no effect.
        if (hr::Button* button = t.button.Get())
            button->onClick.AddListener([target] {
                if (hr::GameObject* panel = target.Get()) panel->SetActive(true);
            });
    }
}

}  // namespace game
