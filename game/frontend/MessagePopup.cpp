/*
 * Shows and hides the shared popup, skipping a first child, image component or text line that is
 * missing.
 */
#include "game/frontend/MessagePopup.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace game {

void ShowMessagePopup(hr::Image& popup, const hr::Sprite* outcome, hr::Text* text, std::string message) {
    if (hr::GameObject* face = popup.GetGameObject().Child(0))
        if (auto* image = face->GetComponent<hr::Image>()) image->sprite = outcome;
    popup.GetGameObject().SetActive(true);
    if (text) text->SetText(std::move(message));
}

void HideMessagePopup(hr::Image* popup) {
    // A popup whose image is disabled is left alone, even if its object is active.
    if (popup && popup->IsActiveAndEnabled()) popup->GetGameObject().SetActive(false);
}

}  // namespace game
