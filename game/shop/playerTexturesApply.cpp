/*
 * Runs a dressing shop with three tabs, for dresses, glasses and ladies' caps, over one set of
 * item code. Of gathers a tab's lists, material, saved keys and previewed index into a Catalogue,
 * so preview, ownership and unlocking are written once. Opening a tab sets three flags, and
 * OpenTab() reads them back to pick the camera target and the item to buy. A touched item goes
 * through Preview, which paints it and, if it is owned, saves it as equipped. A locked item is
 * bought with coins or a rewarded video; both ways end in Unlock, which must succeed before coins
 * are deducted.
 */
#include "game/shop/playerTexturesApply.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/ads/AdsManager.h"
#include "game/ads/WatchVideo.h"
#include "game/data/GameData.h"
#include "game/data/SavedData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/frontend/MessagePopup.h"
#include "game/level/LevelSteps.h"
#include "game/player/Player.h"
#include "game/presentation/SoundManager.h"
#include "game/shop/ShowcaseCamera.h"

namespace game {
namespace {

using Shop = playerTexturesApply;

const hr::TypeRegistration<Shop::TextureSelection> kTextureSelection(
    "playerTexturesApply.TextureSelection", [](hr::TypeBuilder<Shop::TextureSelection>& t) {
        t.Field("PlayerDress", &Shop::TextureSelection::PlayerDress);
        t.Field("DreesPrice", &Shop::TextureSelection::DreesPrice);
        t.Field("Dress_UnlockKey", &Shop::TextureSelection::Dress_UnlockKey);
        t.Field("selectionButton", &Shop::TextureSelection::selectionButton);
        t.Field("AnimationClip_", &Shop::TextureSelection::AnimationClip_);
    });

const hr::TypeRegistration<Shop::Glasses> kGlasses(
    "playerTexturesApply.Glasses", [](hr::TypeBuilder<Shop::Glasses>& t) {
        t.Field("GlassTexture", &Shop::Glasses::GlassTexture);
        t.Field("GlassesPrice", &Shop::Glasses::GlassesPrice);
        t.Field("selectionButton", &Shop::Glasses::selectionButton);
        t.Field("Glasses_UnlockKey", &Shop::Glasses::Glasses_UnlockKey);
    });

const hr::TypeRegistration<Shop::LediesCap> kLediesCap(
    "playerTexturesApply.LediesCap", [](hr::TypeBuilder<Shop::LediesCap>& t) {
        t.Field("LediesCapTextures", &Shop::LediesCap::LediesCapTextures);
        t.Field("LediesCapPrice", &Shop::LediesCap::LediesCapPrice);
        t.Field("selectionButton", &Shop::LediesCap::selectionButton);
        t.Field("LediesCap_UnlockKey", &Shop::LediesCap::LediesCap_UnlockKey);
    });

// The previewed indices, the tab flags and TotalCoins are run-time state and are not registered
// here; DumpRuntime reports them instead.
const hr::TypeRegistration<Shop> kPlayerTexturesApply("playerTexturesApply", [](hr::TypeBuilder<Shop>& t) {
    t.Field("MainMaterial", &Shop::MainMaterial);
    t.Field("LediesCap_Material", &Shop::LediesCap_Material);
    t.Field("Glasses_Material", &Shop::Glasses_Material);
    t.Field("PlayerTexture_", &Shop::PlayerTexture_);
    t.Field("GlassesSelection", &Shop::GlassesSelection);
    t.Field("LediesCapSelection", &Shop::LediesCapSelection);
    t.Field("LediesCapModel", &Shop::LediesCapModel);
    t.Field("GlassesModel", &Shop::GlassesModel);
    t.Field("PlayBtn", &Shop::PlayBtn);
    t.Field("UnlockTexte_Btn", &Shop::UnlockTexte_Btn);
    t.Field("UnlockTexte_OnVideo", &Shop::UnlockTexte_OnVideo);
    t.Field("priceOfTexture", &Shop::priceOfTexture);
    t.Field("TotalCoinsText", &Shop::TotalCoinsText);
    t.Field("SelectionDress", &Shop::SelectionDress);
    t.Field("SelectionLediesCap", &Shop::SelectionLediesCap);
    t.Field("SelectionGlasses", &Shop::SelectionGlasses);
    t.Field("ClickButton", &Shop::ClickButton);
    t.Field("PurchaseClickButton", &Shop::PurchaseClickButton);
    t.Field("DressPanel", &Shop::DressPanel);
    t.Field("GlassesPanel", &Shop::GlassesPanel);
    t.Field("LediesCapPanel", &Shop::LediesCapPanel);
    t.Field("LockIcons", &Shop::LockIcons);
    t.Field("videoWatchedPopup", &Shop::videoWatchedPopup);
    t.Field("videoWatched", &Shop::videoWatched);
    t.Field("not_EnoughCoins", &Shop::not_EnoughCoins);
    t.Field("videoNotAvailble", &Shop::videoNotAvailble);
    t.Field("videoWatchedText", &Shop::videoWatchedText);
    t.Field("player", &Shop::player);
    t.Field("cameraTransform", &Shop::cameraTransform);
    t.Field("defaultCameraPosition", &Shop::defaultCameraPosition);
    t.Field("shirtCameraPosition", &Shop::shirtCameraPosition);
    t.Field("GlassesCameraPosition", &Shop::GlassesCameraPosition);
    t.Field("CapCameraCameraPosition", &Shop::CapCameraCameraPosition);
    t.Operation("DreesPanelOn", &Shop::DreesPanelOn);
    t.Operation("GlassPanelOn", &Shop::GlassPanelOn);
    t.Operation("LediesCapPanelOn", &Shop::LediesCapPanelOn);
    t.Operation("DressTypeType", &Shop::DressTypeType);
    t.Operation("GlassesType", &Shop::GlassesType);
    t.Operation("LediesCapType", &Shop::LediesCapType);
    t.Operation("UnlockedTextureCoins", &Shop::UnlockedTextureCoins);
    t.Operation("BuyWatchVideo", &Shop::BuyWatchVideo);
    t.Operation("Get1000COins", &Shop::Get1000COins);
    t.Operation("VideoWatchedBuy", &Shop::VideoWatchedBuy);
    t.Operation("VideoWatched", &Shop::VideoWatched);
    t.Operation("VideoNotAvailable", &Shop::VideoNotAvailable);
    t.Operation("PlayLevel", &Shop::PlayLevel);
    t.Operation("GoHome", &Shop::GoHome);
    t.Operation("HideVideoWatch", &Shop::HideVideoWatch);
    t.Operation("Hide", &Shop::Hide);
});

// The scene the play button leads to.
constexpr const char* kLevelSelector = "LevelSelector";
constexpr const char* kFree = "Free";
constexpr const char* kReader = "playerTexturesApply";  // names the reader of a saved value of the wrong kind

// Switches the whole game object the component sits on, not just the component. Null is accepted,
// so callers can pass an unset reference's Get() directly.
void SetActive(hr::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

}  // namespace

// --- catalogues ---------------------------------------------------------------------------------------

Shop::Catalogue Shop::Of(Tab tab) {
    // Each entry lists, in order, the name for logs, textures, prices, unlock keys, material, the
    // key of the equipped index, the key of the worn mark and the previewed index. Preview sets
    // that last one, and Unlock reads it later from a Catalogue built anew, so it has to stay tied
    // to the tab's own member.
    switch (tab) {
        case Tab::Glasses:
            return {"glasses",
                    GlassesSelection.GlassTexture,
                    GlassesSelection.GlassesPrice,
                    GlassesSelection.Glasses_UnlockKey,
                    Glasses_Material,
                    "GlassesKey",
                    "Glasses",
                    GlassesTextureID};
        case Tab::Cap:
            return {"ladies' cap",
                    LediesCapSelection.LediesCapTextures,
                    LediesCapSelection.LediesCapPrice,
                    LediesCapSelection.LediesCap_UnlockKey,
                    LediesCap_Material,
                    "LediesCapKey",
                    "LediesCap",
                    LediesCapID};
        case Tab::Dress:
            break;
    }
    // The dress entry stands after the switch, so the function returns a catalogue on every path.
    // Its worn key is null because dresses have no separate model to show or hide; Unlock tests
    // for that before writing.
    return {"dress",
            PlayerTexture_.PlayerDress,
            PlayerTexture_.DreesPrice,
            PlayerTexture_.Dress_UnlockKey,
            MainMaterial,
            "DressKeys",
            nullptr,
            DressTextureID};
}

// With neither the cap nor the glasses flag set the answer is Dress, so dressSelection itself is
// not consulted.
Shop::Tab Shop::OpenTab() const {
    if (CapSelection) return Tab::Cap;
    if (GlassSelection) return Tab::Glasses;
    return Tab::Dress;
}

// An item exists when all three parallel lists reach it. With 5 textures, 4 prices and 5 keys,
// index 4 is reported and refused. Callers rely on this check before they index the lists
// directly.
bool Shop::HasItem(const Catalogue& catalogue, int index) const {
    const auto fits = [index](std::size_t size) { return index >= 0 && index < static_cast<int>(size); };
    if (fits(catalogue.textures.size()) && fits(catalogue.prices.size()) && fits(catalogue.keys.size()))
        return true;
    hr::Log::Errorf("{}: the {} catalogue has no item {} ({} textures, {} prices, {} unlock keys)",
                    GetGameObject().Path(), catalogue.name, index, catalogue.textures.size(),
                    catalogue.prices.size(), catalogue.keys.size());
    return false;
}

// The index must have passed HasItem, as the key list is read without a check. A missing mark
// counts as 0; exactly 1 means owned.
bool Shop::Owned(const Catalogue& catalogue, int index) const {
    return SavedInt(catalogue.keys[static_cast<std::size_t>(index)], kReader).value_or(0) == 1;
}

// --- start and camera ---------------------------------------------------------------------------------

void Shop::Start() {
    ShowCoins();
    // The listeners hold a handle rather than this pointer, so a click that arrives after the shop
    // is gone finds null and does nothing.
    hr::Ref<Shop> self = this;
    auto wire = [&self](const hr::Ref<hr::Button>& tab, void (Shop::*open)()) {
        if (hr::Button* button = tab.Get())
            button->onClick.AddListener([self, open] {
                if (Shop* shop = self.Get()) (shop->*open)();
            });
    };
    wire(SelectionDress, &Shop::DreesPanelOn);
    wire(SelectionLediesCap, &Shop::LediesCapPanelOn);
    wire(SelectionGlasses, &Shop::GlassPanelOn);
    // The saved look goes on before DreesPanelOn previews the saved dress; in the reverse order
    // the dressing would run after the preview and could paint over it.
    ReapplyLook();
    SetActive(PlayBtn.Get(), true);
    // Any dress whose unlock key is this one counts as owned from here on. It has to be stored
    // before DreesPanelOn, whose preview reads ownership to choose between the play and buy
    // buttons.
    GetEngine().Store().SetInt("FormalDress_1", 1);
    DreesPanelOn();
}

// The target is chosen afresh each frame from the open tab, so changing tabs redirects a glide
// already under way. An unset camera position gives a null target, and GlideCamera then leaves the
// camera where it is.
void Shop::Update() {
    hr::GameObject* target = nullptr;
    switch (OpenTab()) {
        case Tab::Dress:
            target = shirtCameraPosition.Get();
            break;
        case Tab::Cap:
            target = CapCameraCameraPosition.Get();
            break;
        case Tab::Glasses:
            target = GlassesCameraPosition.Get();
            break;
    }
    GlideCamera(cameraTransform.Get(), target, cameraTargetPosition, cameraTargetRotation,
                GetEngine().time.deltaTime);
}

// --- tabs ---------------------------------------------------------------------------------------------

void Shop::OpenTab(Tab tab) {
    // The open tab's own button is disabled, so a touch cannot open the same tab again and reset
    // its preview.
    SetInteractable(SelectionDress, tab != Tab::Dress);
    SetInteractable(SelectionGlasses, tab != Tab::Glasses);
    SetInteractable(SelectionLediesCap, tab != Tab::Cap);
    SetActive(DressPanel.Get(), tab == Tab::Dress);
    SetActive(GlassesPanel.Get(), tab == Tab::Glasses);
    SetActive(LediesCapPanel.Get(), tab == Tab::Cap);
    // Exactly one of the three flags is true after this, which OpenTab() and the buying steps
    // depend on.
    dressSelection = tab == Tab::Dress;
    GlassSelection = tab == Tab::Glasses;
    CapSelection = tab == Tab::Cap;
}

// Undoes the model another tab showed for its preview. It can hide but not show: a model whose
// worn mark is 1 is left as it stands, and a missing mark counts as not worn.
void Shop::HideUnlessWorn(const hr::Ref<hr::GameObject>& model, const char* wornKey) {
    if (SavedInt(wornKey, kReader).value_or(0) != 1) SetObjectActive(model, false);
}

void Shop::ReapplyLook() {
    hr::GameObject* character = player.Get();
    Player* avatar = character ? character->GetComponent<Player>() : nullptr;
    if (avatar)
        avatar->ApplyTexturesAndImpleteMent();
    else
        hr::Log::Errorf("{}: playerTexturesApply's player has no Player to dress", GetGameObject().Path());
}

void Shop::DreesPanelOn() {
    OpenTab(Tab::Dress);
    HideUnlessWorn(GlassesModel, "Glasses");
    HideUnlessWorn(LediesCapModel, "LediesCap");
    // With five dresses a saved 7 is reported by HasItem and becomes 0. Preview repeats the check,
    // so an empty catalogue ends there without a texture being set.
    int saved = SavedInt("DressKeys", kReader).value_or(0);
    if (!HasItem(Of(Tab::Dress), saved)) saved = 0;  // a saved dress the catalogue lacks: the first
    DressTypeType(saved);
}

void Shop::GlassPanelOn() {
    PlayButtonClick();
    OpenTab(Tab::Glasses);
    SetObjectActive(GlassesModel, true);
    HideUnlessWorn(LediesCapModel, "LediesCap");
    // Runs before the preview of item 0, so that the previewed texture is the last one painted.
    ReapplyLook();
    GlassesType(0);
}

void Shop::LediesCapPanelOn() {
    PlayButtonClick();
    OpenTab(Tab::Cap);
    HideUnlessWorn(GlassesModel, "Glasses");
    ReapplyLook();
    // Shown after ReapplyLook, so the cap is visible for its preview whatever the dressing did to
    // the model.
    SetObjectActive(LediesCapModel, true);
    LediesCapType(0);
}

// --- items --------------------------------------------------------------------------------------------

void Shop::DressTypeType(int DressId) {
    Preview(Tab::Dress, DressId);
}

void Shop::GlassesType(int GlassesId) {
    Preview(Tab::Glasses, GlassesId);
}

void Shop::LediesCapType(int LediesCapId) {
    Preview(Tab::Cap, LediesCapId);
}

// Common path of the three item operations: paint the item, remember it, then set the buttons by
// ownership and play its animation. The price text is written in the locked case here, while
// ShowOwned writes it in the owned case.
void Shop::Preview(Tab tab, int index) {
    PlayButtonClick();
    Catalogue catalogue = Of(tab);
    // A bad index stops here, before the look, the remembered index or the store is touched; just
    // the click has sounded.
    if (!HasItem(catalogue, index)) return;
    const auto item = static_cast<std::size_t>(index);
    if (catalogue.material)
        catalogue.material->SetTexture("_MainTex", catalogue.textures[item]);
    else
        hr::Log::Errorf("{}: playerTexturesApply has no {} material to show item {} on",
                        GetGameObject().Path(), catalogue.name, index);
    if (tab == Tab::Cap) SetObjectActive(LediesCapModel, true);
    // Stored after HasItem has passed, since the buy steps take their item from this index and not
    // from an argument.
    catalogue.previewed = index;

    const bool owned = Owned(catalogue, index);
    ShowOwned(owned);
    // Touching an owned item equips it at once. A locked one leaves the saved choice alone, so the
    // preview is not kept as the equipped item.
    if (owned)
        GetEngine().Store().SetInt(catalogue.equippedKey, index);
    else
        SetText(priceOfTexture, std::to_string(catalogue.prices[item]));

    // Every tab plays the dress catalogue's state of the same number.
    const std::vector<std::string>& clips = PlayerTexture_.AnimationClip_;
    // The state list may be shorter than the catalogue: with 4 states, item 6 is reported and the
    // character keeps its present animation. An empty list is accepted silently. The item is
    // already painted and the buttons set by now.
    if (index >= static_cast<int>(clips.size())) {
        if (!clips.empty())
            hr::Log::Errorf("{}: playerTexturesApply has no animation state for item {} ({} listed)",
                            GetGameObject().Path(), index, clips.size());
        return;
    }
    if (hr::GameObject* character = player.Get())
        if (auto* animator = character->GetComponent<hr::Animator>()) animator->Play(clips[item]);
}

// Swaps the buy button and lock for the play button, or back. A locked item's price is left to
// Preview, which knows the catalogue.
void Shop::ShowOwned(bool owned) {
    if (owned) SetText(priceOfTexture, kFree);
    SetActive(UnlockTexte_Btn.Get(), !owned);
    SetActive(LockIcons.Get(), !owned);
    SetActive(PlayBtn.Get(), owned);
    // The video button stays on screen for an owned item but no longer reacts.
    SetInteractable(UnlockTexte_OnVideo, !owned);
}

// --- buying -------------------------------------------------------------------------------------------

bool Shop::Unlock(Tab tab) {
    // Makes the open tab's previewed item owned and equipped. The caller must have passed it
    // through HasItem, because the key list is indexed without a check.
    Catalogue catalogue = Of(tab);
    const int item = catalogue.previewed;
    hr::KeyValueStore& store = GetEngine().Store();
    // Ownership is written first. If the store refuses it, nothing is equipped, the player gets
    // the try-again message, and the false result keeps the coin purchase from charging.
    if (!store.SetInt(catalogue.keys[static_cast<std::size_t>(item)], 1)) {
        hr::Log::Errorf("{}: the {} item {} could not be saved as owned", GetGameObject().Path(),
                        catalogue.name, item);
        VideoNotAvailable();
        return false;
    }
    store.SetInt(catalogue.equippedKey, item);
    // With this mark set, HideUnlessWorn leaves the model on when another tab opens.
    if (catalogue.wornKey) store.SetInt(catalogue.wornKey, 1);
    ShowOwned(true);
    return true;
}

void Shop::UnlockedTextureCoins() {
    const Tab tab = OpenTab();
    Catalogue catalogue = Of(tab);
    const int item = catalogue.previewed;
    if (!HasItem(catalogue, item)) return;
    // An owned item is never charged again (its buy button is hidden, but an event may still reach it).
    if (Owned(catalogue, item)) return;
    // The balance is read again from the saved data, because the member holds the amount from the
    // last time it was shown and may be out of date.
    TotalCoins = SavedData::TotalCoins();
    const int price = catalogue.prices[static_cast<std::size_t>(item)];
    // A balance equal to the price is enough: 500 against 500 goes through and leaves 0, while 499
    // opens the not-enough panel with nothing saved.
    if (TotalCoins < price) {
        PlayClip(ClickButton);
        if (tab != Tab::Dress) PlayClip(ClickButton);
        SetActive(not_EnoughCoins.Get(), true);
        return;
    }
    if (tab == Tab::Glasses) hr::Log::Info(std::to_string(item));
    if (!Unlock(tab)) return;  // nothing is charged for an item the store would not keep
    SavedData::DeductCoins(price);
    PlayClip(PurchaseClickButton);
    ShowMessagePopup(*videoWatchedPopup, videoWatched, videoWatchedText.Get(),
                     "You have unlocked this item.");
    // Reads the balance again after the deduction, so the text shows what is left.
    ShowCoins();
}

// The item is not fixed here: VideoWatchedBuy unlocks whatever is previewed in the tab open when
// it is called.
void Shop::BuyWatchVideo() {
    WatchVideo::WatchRewardedVideo(this, &Shop::VideoWatchedBuy, &Shop::VideoNotAvailable);
}

void Shop::VideoWatchedBuy() {
    const Tab tab = OpenTab();
    // The order matters: HasItem guards the unchecked key access inside Unlock, and a failed
    // Unlock has already shown its own message, so the success popup is skipped.
    if (!HasItem(Of(tab), Of(tab).previewed) || !Unlock(tab)) return;
    PlayClip(PurchaseClickButton);
    ShowMessagePopup(*videoWatchedPopup, videoWatched, videoWatchedText.Get(),
                     "You have unlocked this Item.");
}

void Shop::Get1000COins() {
    WatchVideo::WatchRewardedVideo(this, &Shop::VideoWatched, &Shop::VideoNotAvailable);
}

void Shop::VideoWatched() {
    // When the coins cannot be saved the player is told so, and the balance text stays as it was.
    if (!SavedData::AddCoins(SavedData::FreeCoins)) {
        ShowMessagePopup(*videoWatchedPopup, videoNotAvailble, videoWatchedText.Get(),
                         SavedData::CoinsNotSaved);
        return;
    }
    ShowCoins();
    ShowMessagePopup(*videoWatchedPopup, videoWatched, videoWatchedText.Get(),
                     "You got " + std::to_string(SavedData::FreeCoins) + " coins.");
}

// Serves both video buttons as well as Unlock, which calls it when the store refuses an item.
void Shop::VideoNotAvailable() {
    ShowMessagePopup(*videoWatchedPopup, videoNotAvailble, videoWatchedText.Get(), "Try again later.");
}

// Refreshes the member and the text together, so the number on screen is the one DumpRuntime
// reports.
void Shop::ShowCoins() {
    TotalCoins = SavedData::TotalCoins();
    SetText(TotalCoinsText, std::to_string(TotalCoins));
}

// --- leaving and closing ------------------------------------------------------------------------------

void Shop::PlayLevel() {
    hr::Log::Info("ad");
    AdLoad::ShowPanelThenLoad(kLevelSelector);
}

void Shop::GoHome() {
    // Without an AdsManager the interstitial is skipped and the way home goes on as usual.
    if (AdsManager* ads = AdsManager::Instance().Get()) ads->ShowInterstitial();
    PlayButtonClick();
    AdLoad::ShowPanelThenLoad(GameData::SceneNames().mainMenu);
}

void Shop::HideVideoWatch() {
    if (hr::Image* popup = videoWatchedPopup.Get(); popup && popup->GetGameObject().ActiveInHierarchy())
        popup->GetGameObject().SetActive(false);
}

// A null target is tolerated; the click still sounds.
void Shop::Hide(hr::GameObject* Target) {
    if (Target) Target->SetActive(false);
    PlayButtonClick();
}

void Shop::DumpRuntime(nlohmann::json& out) const {
    out["TotalCoins"] = TotalCoins;
    out["dressSelection"] = dressSelection;
    out["CapSelection"] = CapSelection;
    out["GlassSelection"] = GlassSelection;
    out["DressTextureID"] = DressTextureID;
    out["GlassesTextureID"] = GlassesTextureID;
    out["LediesCapID"] = LediesCapID;
}

}  // namespace game
