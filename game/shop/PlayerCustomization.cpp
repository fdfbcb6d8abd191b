/*
 * Runs the screen where the character's shirts, glasses and caps are previewed, bought and
 * equipped. Two members drive it: selectedTextureType, the open category, and
 * selectedTextureIndex, the previewed item. A category change goes through RebuildUI, which makes
 * the row of buttons, and then UpdateUI, which rewires the shared buttons for the previewed item;
 * an item change needs only UpdateUI. Update reads the category each frame to aim the camera. The
 * player, confirmButton and textureButtonTemplate references are used without a null check, so
 * they must be assigned.
 */
#include "game/shop/PlayerCustomization.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MessagePopup.h"
#include "game/frontend/PlayerSelectionManager.h"
#include "game/presentation/SoundManager.h"
#include "game/shop/ShowcaseCamera.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerCustomization> kPlayerCustomization(
    "PlayerCustomization", [](hr::TypeBuilder<PlayerCustomization>& t) {
        t.Field("player", &PlayerCustomization::player);
        t.Field("confirmButton", &PlayerCustomization::confirmButton);
        t.Field("confirmPurchaseButton", &PlayerCustomization::confirmPurchaseButton);
        t.Field("buyWatchVideo", &PlayerCustomization::buyWatchVideo);
        t.Field("priceBar", &PlayerCustomization::priceBar);
        t.Field("textureButtonTemplate", &PlayerCustomization::textureButtonTemplate);
        t.Field("shirtCustomizationButton", &PlayerCustomization::shirtCustomizationButton);
        t.Field("GlassesCustomizationButton", &PlayerCustomization::GlassesCustomizationButton);
        t.Field("LadiesCapCustomizationButton", &PlayerCustomization::LadiesCapCustomizationButton);
        t.Field("LockIcons", &PlayerCustomization::LockIcons);
        t.Field("cameraTransform", &PlayerCustomization::cameraTransform);
        t.Field("defaultCameraPosition", &PlayerCustomization::defaultCameraPosition);
        t.Field("shirtCameraPosition", &PlayerCustomization::shirtCameraPosition);
        t.Field("GlassesCameraPosition", &PlayerCustomization::GlassesCameraPosition);
        t.Field("CapCameraCameraPosition", &PlayerCustomization::CapCameraCameraPosition);
        t.Field("selectedImages", &PlayerCustomization::selectedImages);
        t.Operation("StartCustomization", &PlayerCustomization::StartCustomization);
        t.Operation("SelectTextureType", &PlayerCustomization::SelectTextureType);
        t.Operation("SelectTexture", &PlayerCustomization::SelectTexture);
        t.Operation("EquipCurrentTexture", &PlayerCustomization::EquipCurrentTexture);
        t.Operation("FinishCustomization", &PlayerCustomization::FinishCustomization);
        t.Operation("LeftTexture", &PlayerCustomization::LeftTexture);
        t.Operation("RightTexture", &PlayerCustomization::RightTexture);
    });

// The scene the continue face leads to.
constexpr const char* kLevelSelector = "LevelSelector";

// The categories that have a row of items in this shop.
bool HasRow(TextureType type) {
    // Formal and None are left out, so opening either gives an empty row and hides the confirm
    // button.
    return type == TextureType::Informal || type == TextureType::Glasses || type == TextureType::LediesCap;
}

void SetObjectActive(hr::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void PlayerCustomization::Start() {
    SavedData::SetFormal(0);
    // Looked up before StartCustomization, because UpdateUI takes the confirm button's faces from
    // this manager. Without one the screen still opens, but the faces stay as they are and
    // BuyPressed does nothing.
    playerSelectionManager = GetEngine().FindObjectOfType<PlayerSelectionManager>(true);
    if (!playerSelectionManager)
        hr::Log::Errorf("{}: PlayerCustomization finds no PlayerSelectionManager in the scene",
                        GetGameObject().Path());
    StartCustomization();
}

// The target is chosen anew on each frame from the open category, so changing selectedTextureType
// is all it takes to send the camera elsewhere.
void PlayerCustomization::Update() {
    hr::GameObject* target = nullptr;
    switch (selectedTextureType) {
        case TextureType::LediesCap:
            target = CapCameraCameraPosition.Get();
            break;
        case TextureType::Glasses:
            target = GlassesCameraPosition.Get();
            break;
        case TextureType::Formal:
            target = shirtCameraPosition.Get();
            break;
        // Informal and None both end here, so the camera heads for the default place for shirts
        // and after FinishCustomization.
        default:
            target = defaultCameraPosition.Get();
            break;
    }
    GlideCamera(cameraTransform.Get(), target, cameraTargetPosition, cameraTargetRotation,
                GetEngine().time.deltaTime);
}

void PlayerCustomization::StartCustomization() {
    // Comes first so that the character shows the saved outfit, not a leftover preview, before the
    // row is built.
    WearEquipped();
    selectedTextureType = TextureType::Informal;
    struct Tab {
        hr::Ref<hr::Button>& button;
        TextureType type;
    };
    hr::Ref<PlayerCustomization> self = this;
    // Each tab's listener keeps its own copy of the category, since the loop variable is gone by
    // the time the button is pressed.
    for (Tab tab : {Tab{shirtCustomizationButton, TextureType::Informal},
                    Tab{GlassesCustomizationButton, TextureType::Glasses},
                    Tab{LadiesCapCustomizationButton, TextureType::LediesCap}}) {
        if (hr::Button* button = tab.button.Get())
            button->onClick.AddListener([self, type = tab.type] {
                PlayButtonClick();
                if (PlayerCustomization* shop = self.Get()) shop->SelectTextureType(type);
            });
    }
    // The order matters: RebuildUI fills currentButtonsList and picks the previewed index, and
    // UpdateUI reads both.
    RebuildUI();
    UpdateUI();
}

void PlayerCustomization::SelectTextureType(TextureType textureType) {
    // An enum can hold a number outside its named values, so the range is checked as an int. None
    // is the highest value accepted, and a rejected category leaves the open row as it was.
    if (static_cast<int>(textureType) < 0 ||
        static_cast<int>(textureType) > static_cast<int>(TextureType::None)) {
        hr::Log::Errorf("{}: PlayerCustomization has no category {}", GetGameObject().Path(),
                        static_cast<int>(textureType));
        return;
    }
    selectedTextureType = textureType;
    RebuildUI();
    UpdateUI();
}

void PlayerCustomization::SelectTexture(int index) {
    // The limit is the number of buttons in the open row, which RebuildUI keeps equal to the
    // category's item count.
    if (index < 0 || index >= static_cast<int>(currentButtonsList.size())) {
        hr::Log::Errorf("{}: the {} row has no item {} (it holds {})", GetGameObject().Path(),
                        TextureTypeName(selectedTextureType), index, currentButtonsList.size());
        return;
    }
    // This only paints the item on the character. Nothing is saved until EquipCurrentTexture, so a
    // locked item can be tried on too.
    player->ApplyTextureOrColor(selectedTextureType, index);
    selectedTextureIndex = index;
    UpdateUI();
}

void PlayerCustomization::EquipCurrentTexture() {
    // The old mark is cleared first, because once SetEquipped has run the previous index can no
    // longer be asked for.
    SetMark(player->EquippedTextureIndex(selectedTextureType), false);
    SetEquipped(selectedTextureType, selectedTextureIndex);
    SetMark(selectedTextureIndex, true);
    UpdateUI();
}

// Puts the saved outfit back, dropping any preview that was not equipped. The row and its buttons
// are left in place.
void PlayerCustomization::FinishCustomization() {
    WearEquipped();
    selectedTextureType = TextureType::None;
}

void PlayerCustomization::LeftTexture() {}
void PlayerCustomization::RightTexture() {}

bool PlayerCustomization::HasSelectedTexture() const {
    // Tests the index against the buttons actually built, so it is false for an empty catalogue
    // even though RebuildUI leaves the index at 0.
    return HasRow(selectedTextureType) && selectedTextureIndex >= 0 &&
           selectedTextureIndex < static_cast<int>(currentButtonsList.size());
}

void PlayerCustomization::RebuildUI() {
    // 1. The old row goes.
    for (const hr::Ref<hr::Button>& ref : currentButtonsList)
        if (hr::Button* button = ref.Get()) GetEngine().Destroy(&button->GetGameObject());
    hr::GameObject& templateObject = textureButtonTemplate->GetGameObject();
    // The template itself is never an item, so it stays hidden and each copy is switched on
    // separately below.
    templateObject.SetActive(false);
    // Cleared before the early return further down, so a category without a row leaves no handles
    // to destroyed buttons.
    currentButtonsList.clear();

    // 2. The equipped item is the one previewed first.
    selectedTextureIndex = player->EquippedTextureIndex(selectedTextureType);

    // 3. One button per catalogue item; the accessories' models show while their row is open.
    if (!HasRow(selectedTextureType)) return;
    // Only switched on here: opening another tab does not hide the model again in this method.
    if (selectedTextureType == TextureType::LediesCap) SetObjectActive(player->CapModel.Get(), true);
    if (selectedTextureType == TextureType::Glasses) SetObjectActive(player->GlassesModel.Get(), true);
    const int count = player->TextureLength(selectedTextureType);

    // 4. Copies of the template under its parent, each previewing its item. The row has no layout of
    // its own: the copies stand side by side from the template's place, a tenth of a width apart.
    hr::Ref<PlayerCustomization> self = this;
    for (int j = 0; j < count; ++j) {
        // Giving the copy the template's parent keeps it in the same layout space, so the
        // template's anchored position is a valid starting point.
        hr::GameObject* copy = hr::Instantiate(templateObject, templateObject.Parent());
        copy->SetName(templateObject.Name() + "_" + std::to_string(j));
        if (auto* place = copy->GetComponent<hr::RectTransform>())
            place->anchoredPosition.x += static_cast<float>(j) * place->sizeDelta.x * 1.1f;
        auto* button = copy->GetComponent<hr::Button>();
        // The listener captures j by value, so each button keeps its own item number.
        button->onClick.AddListener([self, j] {
            PlayButtonClick();
            if (PlayerCustomization* shop = self.Get()) shop->SelectTexture(j);
        });
        copy->SetActive(true);
        // Buttons are added in catalogue order, so a position in this list is also the item index.
        // SelectTexture, SetMark and HasSelectedTexture all rely on that.
        currentButtonsList.emplace_back(button);
    }

    // A saved index the catalogue does not hold is reported; the first item is previewed instead.
    if (selectedTextureIndex < 0 || selectedTextureIndex >= count) {
        hr::Log::Errorf("{}: the equipped {} item {} is not in the catalogue of {}; item 0 is shown",
                        GetGameObject().Path(), TextureTypeName(selectedTextureType), selectedTextureIndex,
                        count);
        // Only the preview changes; the saved index is not rewritten. With a count of 0 the index
        // is still out of range, and HasSelectedTexture then reports no selection.
        selectedTextureIndex = 0;
    }
}

// Rebuilds the state of the shared buttons from scratch, so it can be called after any change and
// more than once in a row. It ends in one of four ways: no item, worn, owned but not worn, or
// locked.
void PlayerCustomization::UpdateUI() {
    // While the character is locked, the shared buttons are left exactly as they were.
    if (!player->IsUnlocked()) return;

    // 1. A clean slate.
    SetObjectActive(priceBar.Get(), true);
    // These buttons serve every item in turn. Without the removal, each selection would add
    // another handler and one press would run them all.
    confirmButton->onClick.RemoveAllListeners();
    if (hr::Button* yes = confirmPurchaseButton.Get()) yes->onClick.RemoveAllListeners();
    if (hr::Button* video = buyWatchVideo.Get()) {
        // The video button starts disabled and only the locked branch enables it again, so the
        // other outcomes need no code for it.
        video->SetInteractable(false);
        video->onClick.RemoveAllListeners();
    }
    if (hr::Image* lock = LockIcons.Get()) lock->GetGameObject().SetActive(false);

    // 2. The worn item's mark.
    const int equipped = player->EquippedTextureIndex(selectedTextureType);
    // Needed after a rebuild, when the row is new. If the equipped index has no button, SetMark
    // ignores it.
    SetMark(equipped, true);

    // 3. Tabs: the open category's own is the one that cannot be pressed.
    SetInteractable(shirtCustomizationButton, selectedTextureType != TextureType::Informal);
    SetInteractable(GlassesCustomizationButton, selectedTextureType != TextureType::Glasses);
    SetInteractable(LadiesCapCustomizationButton, selectedTextureType != TextureType::LediesCap);

    // Without a row there is nothing to buy or equip.
    confirmButton->GetGameObject().SetActive(HasSelectedTexture());
    // The price bar was switched on above, so it has to be hidden again before leaving early.
    if (!HasSelectedTexture()) {
        SetObjectActive(priceBar.Get(), false);
        return;
    }

    PlayerSelectionManager* manager = playerSelectionManager.Get();
    // Takes a pointer to one of the manager's sprite members, so the three outcomes share the null
    // checks and differ only in the face they name.
    auto face = [&](const hr::Sprite* PlayerSelectionManager::*sprite) {
        if (!manager) return;
        if (auto* image = confirmButton->GetGameObject().GetComponent<hr::Image>())
            image->sprite = manager->*sprite;
    };

    if (player->IsTextureUnlocked(selectedTextureType, selectedTextureIndex)) {
        // 4. Owned: continue when it is worn, else equip it.
        SetObjectActive(priceBar.Get(), false);
        // Compares the previewed item with the worn one: with item 2 worn, previewing 2 offers the
        // way on to the level selector, while previewing an owned 4 offers to equip it.
        if (selectedTextureIndex == equipped) {
            face(&PlayerSelectionManager::start);
            confirmButton->onClick.AddListener([] {
                PlayButtonClick();
                AdLoad::ShowPanelThenLoad(kLevelSelector);
            });
        } else {
            face(&PlayerSelectionManager::select_);
            hr::Ref<PlayerCustomization> self = this;
            // After equipping, the item is the worn one, so the refresh turns this same button
            // into the continue button.
            confirmButton->onClick.AddListener([self] {
                PlayButtonClick();
                if (PlayerCustomization* shop = self.Get()) {
                    shop->EquipCurrentTexture();
                    shop->UpdateUI();
                }
            });
        }
        return;
    }

    // 5. Locked: the price, the lock, the coin buy and the video buy.
    if (hr::GameObject* bar = priceBar.Get())
        if (auto* text = bar->GetComponentInChildren<hr::Text>(true))
            text->SetText(std::to_string(SelectedPrice()));
    face(&PlayerSelectionManager::buy);
    if (hr::Image* lock = LockIcons.Get()) lock->GetGameObject().SetActive(true);
    if (hr::Button* video = buyWatchVideo.Get()) {
        video->SetInteractable(true);
        // Held as a handle and checked on the press, since the manager may be gone by then.
        hr::Ref<PlayerSelectionManager> managerRef = manager;
        video->onClick.AddListener([managerRef] {
            PlayButtonClick();
            if (PlayerSelectionManager* m = managerRef.Get()) m->BuyWatchVideo();
        });
    }
    // The purchase takes two presses: this button only opens the confirmation through BuyPressed,
    // and the confirmation's own button runs PurchaseConfirmed.
    Wire(*confirmButton, &PlayerCustomization::BuyPressed);
    if (hr::Button* yes = confirmPurchaseButton.Get()) Wire(*yes, &PlayerCustomization::PurchaseConfirmed);
}

// Takes no coins. It only decides which popup to show, and a balance equal to the price is enough
// to go on to the confirmation.
void PlayerCustomization::BuyPressed() {
    PlayButtonClick();
    PlayerSelectionManager* manager = playerSelectionManager.Get();
    if (!manager) return;
    if (SavedData::TotalCoins() < SelectedPrice())
        manager->NotEnoughCoins();
    else
        manager->ConfirmPurchase();
}

void PlayerCustomization::PurchaseConfirmed() {
    PlayButtonClick();
    PlayerSelectionManager* manager = playerSelectionManager.Get();
    // Read once up front, so the balance check and the later deduction use the same number.
    const int price = SelectedPrice();
    if (SavedData::TotalCoins() < price) {
        // The balance fell since the buy button was pressed: nothing is taken.
        if (manager) {
            manager->HideConfirmPurchase();
            manager->NotEnoughCoins();
        }
        return;
    }
    player->BuyTexture(selectedTextureType, selectedTextureIndex);
    // Ownership is read back after BuyTexture, and that answer decides whether the purchase goes
    // on to the charge.
    if (!player->IsTextureUnlocked(selectedTextureType, selectedTextureIndex)) {
        // The store did not keep the item: nothing is charged.
        hr::Log::Errorf("{}: the {} item {} could not be saved as bought", GetGameObject().Path(),
                        TextureTypeName(selectedTextureType), selectedTextureIndex);
        if (manager) {
            manager->HideConfirmPurchase();
            manager->VideoNotAvailable();
        }
        return;
    }
    SavedData::DeductCoins(price);
    // A bought item is worn at once, so the final UpdateUI finds it owned and equipped and offers
    // to continue.
    EquipCurrentTexture();
    if (manager) manager->HideConfirmPurchase();
    UpdateUI();
}

int PlayerCustomization::SelectedPrice() const {
    // The price is asked for on each call, so it always belongs to the item previewed at that
    // moment.
    return player->GetTexturePrice(selectedTextureType, selectedTextureIndex);
}

// Takes a member function so that both purchase buttons share the same guard: if the shop is gone
// when the button is pressed, nothing runs.
void PlayerCustomization::Wire(hr::Button& button, void (PlayerCustomization::*fn)()) {
    hr::Ref<PlayerCustomization> self = this;
    button.onClick.AddListener([self, fn] {
        if (PlayerCustomization* shop = self.Get()) (shop->*fn)();
    });
}

void PlayerCustomization::WearEquipped() {
    // The character's own dressing leaves the clothes alone while a cap is worn, so a previewed shirt
    // would stay on: every category's saved item is painted first.
    Player& character = *player;
    // A saved index outside its catalogue is skipped, so one bad entry does not stop the other
    // categories from being painted.
    for (auto [type, index] : {std::pair{TextureType::Informal, character.EquippedInformal()},
                               std::pair{TextureType::Glasses, character.EquippedGlasses()},
                               std::pair{TextureType::LediesCap, character.EquippedLediesCap()}})
        if (index >= 0 && index < character.TextureLength(type)) character.ApplyTextureOrColor(type, index);
    // Runs after the loop, so the character's own dressing rules have the last word on the result.
    character.ApplySelectedTextures();
}

// Each category is saved through its own setter on the character; None has nothing to save and
// falls through without effect.
void PlayerCustomization::SetEquipped(TextureType type, int index) {
    switch (type) {
        case TextureType::Informal:
            player->SetEquippedInformal(index);
            break;
        case TextureType::Formal:
            player->SetEquippedFormal(index);
            break;
        case TextureType::Glasses:
            player->SetEquippedGlasses(index);
            break;
        case TextureType::LediesCap:
            player->SetEquippedLediesCap(index);
            break;
        case TextureType::None:
            break;
    }
}

void PlayerCustomization::SetMark(int index, bool shown) {
    // Callers may pass an equipped index that has no button in the row, so being out of range is
    // normal here and is not logged.
    if (index < 0 || index >= static_cast<int>(currentButtonsList.size())) return;
    // The mark is the button's first child, so the template must keep it in that place. The
    // null-tolerant helper covers a button without children.
    if (hr::Button* button = currentButtonsList[static_cast<std::size_t>(index)].Get())
        SetObjectActive(button->GetGameObject().Child(0), shown);
}

void PlayerCustomization::DumpRuntime(nlohmann::json& out) const {
    out["selectedTextureType"] = TextureTypeName(selectedTextureType);
    out["selectedTextureIndex"] = selectedTextureIndex;
    // Writes the number of buttons, not the buttons themselves.
    out["currentButtonsList"] = currentButtonsList.size();
    out["cameraTargetPosition"] = {cameraTargetPosition.x, cameraTargetPosition.y, cameraTargetPosition.z};
}

}  // namespace game
