// The message popup shared by the menus and the shops: an image panel whose first child shows an
// outcome picture (watched, not available, not enough coins) and a text line for the message.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Puts `outcome` on the image of the popup's first child, activates the popup, then sets the text
// (a missing text is skipped).
void ShowMessagePopup(hr::Image& popup, const hr::Sprite* outcome, hr::Text* text, std::string message);
// Deactivates the popup when it is active and its image enabled; a missing popup is skipped.
void HideMessagePopup(hr::Image* popup);

}  // namespace game
