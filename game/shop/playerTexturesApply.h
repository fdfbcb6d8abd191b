// playerTexturesApply: the teacher's wardrobe — three tabs (dress, ladies' cap, glasses), a row of
// items per tab, the price line, buy with coins, unlock with a rewarded video, a free-coins video,
// play (to the level selection) and home.
//
// Items are textures put on shared materials of a showcase character. Ownership is the saved integer
// 1 under the item's unlock key; the equipped choice is "DressKeys", "GlassesKey" and "LediesCapKey",
// and "Glasses" / "LediesCap" make the accessory worn — the keys the level avatar dresses from.
// Previewing an owned item equips it at once: the screen has no separate equip step. Entry i of a
// catalogue uses element i of each of its lists; an item that is missing from any of them is
// reported and left alone.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class playerTexturesApply : public hr::Component {
public:
    // The catalogues, filled in the scene.
    struct TextureSelection {
        std::vector<const hr::Texture*> PlayerDress;
        std::vector<int> DreesPrice;  // coins
        std::vector<std::string> Dress_UnlockKey;
        std::vector<hr::Ref<hr::Button>> selectionButton;
        std::vector<std::string> AnimationClip_;  // states the character plays while an item is shown
    };
    struct Glasses {
        std::vector<const hr::Texture*> GlassTexture;
        std::vector<int> GlassesPrice;
        std::vector<hr::Ref<hr::Button>> selectionButton;
        std::vector<std::string> Glasses_UnlockKey;
    };
    struct LediesCap {
        std::vector<const hr::Texture*> LediesCapTextures;
        std::vector<int> LediesCapPrice;
        std::vector<hr::Ref<hr::Button>> selectionButton;
        std::vector<std::string> LediesCap_UnlockKey;
    };

    // --- fields, in declared order --------------------------------------------------------------------
    int TotalCoins = 0;                    // run time: the saved balance as last shown
    hr::Material* MainMaterial = nullptr;  // their main textures show the dress, the cap and the glasses
    hr::Material* LediesCap_Material = nullptr;
    hr::Material* Glasses_Material = nullptr;
    TextureSelection PlayerTexture_;
    Glasses GlassesSelection;
    LediesCap LediesCapSelection;
    hr::Ref<hr::GameObject> LediesCapModel;
    hr::Ref<hr::GameObject> GlassesModel;
    hr::Ref<hr::Button> PlayBtn;
    hr::Ref<hr::Button> UnlockTexte_Btn;      // buy with coins
    hr::Ref<hr::Button> UnlockTexte_OnVideo;  // unlock with a video
    hr::Ref<hr::Text> priceOfTexture;
    hr::Ref<hr::Text> TotalCoinsText;
    hr::Ref<hr::Button> SelectionDress;  // tabs
    hr::Ref<hr::Button> SelectionLediesCap;
    hr::Ref<hr::Button> SelectionGlasses;
    const hr::AudioClip* ClickButton = nullptr;
    const hr::AudioClip* PurchaseClickButton = nullptr;
    hr::Ref<hr::Image> DressPanel;
    hr::Ref<hr::Image> GlassesPanel;
    hr::Ref<hr::Image> LediesCapPanel;
    hr::Ref<hr::Image> LockIcons;
    bool dressSelection = false;  // run time: which tab is open
    bool CapSelection = false;
    bool GlassSelection = false;
    int DressTextureID = 0;  // run time: the item previewed per tab
    int GlassesTextureID = 0;
    int LediesCapID = 0;
    hr::Ref<hr::Image> videoWatchedPopup;  // its first child shows the outcome
    const hr::Sprite* videoWatched = nullptr;
    hr::Ref<hr::Image> not_EnoughCoins;
    const hr::Sprite* videoNotAvailble = nullptr;
    hr::Ref<hr::Text> videoWatchedText;
    hr::Ref<hr::GameObject> player;  // the showcase character, with its Player and Animator
    hr::Ref<hr::GameObject> cameraTransform;
    hr::Ref<hr::GameObject> defaultCameraPosition;  // not used
    hr::Ref<hr::GameObject> shirtCameraPosition;
    hr::Ref<hr::GameObject> GlassesCameraPosition;
    hr::Ref<hr::GameObject> CapCameraCameraPosition;
    glm::vec3 cameraTargetPosition{0.0f};  // run time
    glm::quat cameraTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // --- operations ----------------------------------------------------------------------------------
    // Tabs: the tab's panel and model, then its first item (the dress tab: the saved dress).
    void DreesPanelOn();
    void GlassPanelOn();
    void LediesCapPanelOn();
    // Item buttons: preview the item; an owned one is equipped at once.
    void DressTypeType(int DressId);
    void GlassesType(int GlassesId);
    void LediesCapType(int LediesCapId);
    // Buys the previewed item of the open tab when the balance covers its price.
    void UnlockedTextureCoins();
    // A rewarded video that unlocks the previewed item of the open tab.
    void BuyWatchVideo();
    // The free-coins video.
    void Get1000COins();
    void VideoWatchedBuy();
    void VideoWatched();
    void VideoNotAvailable();
    // The advert-loading panel, then the level selection.
    void PlayLevel();
    // An interstitial, the advert-loading panel, then the main menu.
    void GoHome();
    void HideVideoWatch();
    // A close button: deactivates `Target`.
    void Hide(hr::GameObject* Target);

    void Start() override;
    void Update() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    enum class Tab { Dress, Glasses, Cap };
    // One tab's catalogue and keys, seen the same way for the three.
    struct Catalogue {
        const char* name;  // for messages
        const std::vector<const hr::Texture*>& textures;
        const std::vector<int>& prices;
        const std::vector<std::string>& keys;
        hr::Material* material;
        const char* equippedKey;  // the item worn
        const char* wornKey;      // 1 makes the accessory worn; none for the dress
        int& previewed;
    };
    Catalogue Of(Tab tab);
    Tab OpenTab() const;
    // Whether entry `index` exists in every list of the catalogue (reported when not).
    bool HasItem(const Catalogue& catalogue, int index) const;
    bool Owned(const Catalogue& catalogue, int index) const;
    void OpenTab(Tab tab);
    void Preview(Tab tab, int index);
    // The previewed item of the tab is owned and worn, and the buttons say so; false (reported, with
    // the try-again popup) when the store refuses the ownership.
    bool Unlock(Tab tab);
    void ShowOwned(bool owned);
    void ShowCoins();
    void ReapplyLook();
    void HideUnlessWorn(const hr::Ref<hr::GameObject>& model, const char* wornKey);
};

}  // namespace game
