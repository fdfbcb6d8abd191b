// PlayerCustomization: the character customization shop of the character-selection scene. One
// category of the showcase character's catalogue (clothes, glasses or ladies' caps) is shown at a time
// as a row of buttons; touching one previews the item on the character, and the confirm button then
// buys it for coins, equips it, or — for the item already worn — continues to the level selection. A
// second button unlocks the item with a rewarded video through the PlayerSelectionManager, which also
// owns the purchase confirmation and the message popup. The camera glides to a close-up of the
// category.
//
// Previews change only the character's look; buying and equipping are stored per character by Player.
// The balance is compared with the price when a buy button is pressed, so a purchase never takes it
// below 0. The Formal category has no row and nothing to buy or equip: the confirm button is hidden.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/Player.h"

namespace game {

class PlayerSelectionManager;

class PlayerCustomization : public hr::Component {
public:
    // --- fields, in declared order --------------------------------------------------------------------
    hr::Ref<Player> player;                        // the showcase character
    hr::Ref<hr::Button> confirmButton;             // buy / equip / continue
    hr::Ref<hr::Button> confirmPurchaseButton;     // the yes of the manager's purchase confirmation
    hr::Ref<hr::Button> buyWatchVideo;             // unlock the previewed item with a rewarded video
    hr::Ref<hr::GameObject> priceBar;              // its child text shows a locked item's price
    hr::Ref<hr::Button> textureButtonTemplate;     // copied once per item; its first child marks the worn one
    hr::Ref<hr::Button> shirtCustomizationButton;  // category tabs
    hr::Ref<hr::Button> GlassesCustomizationButton;
    hr::Ref<hr::Button> LadiesCapCustomizationButton;
    hr::Ref<hr::Image> LockIcons;                   // shown while the previewed item is locked
    hr::Ref<hr::GameObject> cameraTransform;        // the showcase camera
    hr::Ref<hr::GameObject> defaultCameraPosition;  // camera targets by category
    hr::Ref<hr::GameObject> shirtCameraPosition;
    hr::Ref<hr::GameObject> GlassesCameraPosition;
    hr::Ref<hr::GameObject> CapCameraCameraPosition;
    std::vector<hr::Ref<hr::Button>> currentButtonsList;  // run time: the copies in the current row
    TextureType selectedTextureType = TextureType::None;  // run time: the category shown
    std::vector<hr::Ref<hr::GameObject>> selectedImages;  // not used
    int selectedTextureIndex = 0;                         // run time: the item previewed
    glm::vec3 cameraTargetPosition{0.0f};                 // run time: where the camera glides to
    glm::quat cameraTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    hr::Ref<PlayerSelectionManager> playerSelectionManager;  // run time: found at start

    // --- operations ----------------------------------------------------------------------------------
    // The equipped items on, the clothes category, the tabs wired, the row built.
    void StartCustomization();
    // Shows a category: its row, the equipped item selected. A value outside the enumeration is
    // reported and ignored.
    void SelectTextureType(TextureType textureType);
    // Previews item `index` of the row on the character; an index outside the row is reported and
    // ignored.
    void SelectTexture(int index);
    // The previewed item becomes the character's equipped item of the category.
    void EquipCurrentTexture();
    // The equipped items back on (any preview dropped); no category.
    void FinishCustomization();
    // Kept for the scene's arrow buttons; they do nothing.
    void LeftTexture();
    void RightTexture();
    // The row of the current category, built afresh from the catalogue.
    void RebuildUI();
    // The buttons for the previewed item: price, lock, confirm face and handlers, video buy, tabs.
    void UpdateUI();
    // Whether an item of the shown row is previewed (what a video can unlock).
    bool HasSelectedTexture() const;

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // Clicks of the locked item's confirm and confirmation buttons: the balance is compared with the
    // price at the press.
    void BuyPressed();
    void PurchaseConfirmed();
    // The saved item of every category painted on, then the character's own dressing.
    void WearEquipped();
    void SetEquipped(TextureType type, int index);
    // Shows or hides the worn mark (first child) of a row button; an index outside the row is skipped.
    void SetMark(int index, bool shown);
    // The price of the previewed item.
    int SelectedPrice() const;
    // A run-time listener on `button` that calls `fn` on this shop, if it still lives.
    void Wire(hr::Button& button, void (PlayerCustomization::*fn)());
};

}  // namespace game
