// What the front-end screens share beside the message popup (MessagePopup.h): the coin counter,
// null-safe setters for optional buttons and texts, and saved integers read with their kind
// checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Every text under `bar` shows the balance.
void SetCoinsText(const hr::GameObject* bar, int coins);
// Set an optional button's interactable state or an optional text's text; an unset reference is skipped.
void SetInteractable(const hr::Ref<hr::Button>& button, bool interactable);
void SetText(const hr::Ref<hr::Text>& text, std::string value);

// A saved integer: empty when the key is missing; a value of another kind is reported (naming the key
// and `reader`) and read as missing.
std::optional<int> SavedInt(std::string_view key, std::string_view reader);

}  // namespace game
