/*
 * Sells and selects dresses at a counter inside a level. Entering the trigger hooks Action to the
 * action button, and Action opens the panel of cards. A coin purchase is settled within
 * BoughtWithCoins, while a video purchase leaves through the game manager and is taken up again in
 * DressVideoBought, with selectedIndex carrying the choice across. Both end in the Chosen
 * coroutine, which closes the shop. Ownership and the worn dress are kept in the key-value store,
 * so they outlast this component.
 */
#include "game/shop/DressSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/Fader.h"
#include "game/shop/InLevelShop.h"

namespace game {
namespace {

const hr::TypeRegistration<Dress> kDress("Dress", [](hr::TypeBuilder<Dress>& t) {
    t.Field("priceText", &Dress::priceText);
    t.Field("dressPrice", &Dress::dressPrice);
    t.Field("buyWithCoins", &Dress::buyWithCoins);
    t.Field("buyWithVideo", &Dress::buyWithVideo);
});

const hr::TypeRegistration<DressSelection> kDressSelection(
    "DressSelection", [](hr::TypeBuilder<DressSelection>& t) {
        t.Field("nextCheckpoint", &DressSelection::nextCheckpoint);
        t.Field("joyStickoff", &DressSelection::joyStickoff);
        t.Field("actionButton", &DressSelection::actionButton);
        t.Field("actionSprite", &DressSelection::actionSprite);
        t.Field("actionSound", &DressSelection::actionSound);
        t.Field("PositionSeter", &DressSelection::PositionSeter);
        t.Field("positionset", &DressSelection::positionset);
        t.Field("rotationset", &DressSelection::rotationset);
        t.Field("cameraPosition", &DressSelection::cameraPosition);
        t.Field("NewFader", &DressSelection::NewFader);
        t.Field("afterFade", &DressSelection::afterFade);
        t.Field("dressSelection", &DressSelection::dressSelection);
        t.Field("buyImage", &DressSelection::buyImage);
        t.Field("selectImage", &DressSelection::selectImage);
        t.Field("dresses", &DressSelection::dresses);
        t.Field("itemsToEnable", &DressSelection::itemsToEnable);
        t.Field("itemsToDisable", &DressSelection::itemsToDisable);
        t.Field("player", &DressSelection::player);
        t.Field("selectedIndex", &DressSelection::selectedIndex);
        t.Field("playerTexture", &DressSelection::playerTexture);
        t.Field("Dresskeys", &DressSelection::Dresskeys);
        t.Operation("BoughtWithCoins", &DressSelection::BoughtWithCoins);
        t.Operation("BoughtWithVideo", &DressSelection::BoughtWithVideo);
        t.Operation("DressVideoBought", &DressSelection::DressVideoBought);
        t.Operation("DressBoughtSuccess", &DressSelection::DressBoughtSuccess);
        t.Operation("Action", &DressSelection::Action);
        t.Operation("EnableDisable", &DressSelection::EnableDisable);
    });

constexpr const char* kReader = "DressSelection";  // names the reader of a saved value of the wrong kind
// A single key holding the index of the worn dress, separate from the Dresskeys list, which names
// one ownership key per dress.
constexpr const char* kWornKey = "DressKeys";
constexpr double kFadeCover = 1.0;  // seconds until a fade covers the screen

hr::GameObject* PanelOf(const hr::Ref<hr::Image>& panel) {
    hr::Image* image = panel.Get();
    return image ? &image->GetGameObject() : nullptr;
}

}  // namespace

// --- cards ---------------------------------------------------------------------------------------------

Dress* DressSelection::Card(int index) {
    if (index >= 0 && index < static_cast<int>(dresses.size()))
        return &dresses[static_cast<std::size_t>(index)];
    hr::Log::Errorf("{}: DressSelection has no dress {} ({} cards); ignored", GetGameObject().Path(), index,
                    dresses.size());
    return nullptr;
}

const std::string* DressSelection::KeyOf(int index) {
    // An empty name counts as no key. With 5 dresses and 4 names, dress 4 still gets a card but
    // cannot be owned. The returned pointer refers into Dresskeys, so it holds only while that
    // list is unchanged.
    if (index >= 0 && index < static_cast<int>(Dresskeys.size()) &&
        !Dresskeys[static_cast<std::size_t>(index)].empty())
        return &Dresskeys[static_cast<std::size_t>(index)];
    hr::Log::Errorf("{}: DressSelection has no saved key for dress {} ({} keys); it cannot be owned",
                    GetGameObject().Path(), index, Dresskeys.size());
    return nullptr;
}

bool DressSelection::Owned(int index) {
    const std::string* key = KeyOf(index);
    return key && OwnedItem(*key, kReader);
}

bool DressSelection::Own(int index) {
    const std::string* key = KeyOf(index);
    // A missing key and a refused write end the same way, with the popup and false, so callers
    // need not tell them apart.
    if (!key || !GetEngine().Store().SetInt(*key, 1)) {
        PurchaseNotSaved();
        return false;
    }
    // Written only after ownership has been saved, so a refused purchase leaves the worn dress as
    // it was.
    GetEngine().Store().SetInt(kWornKey, index);
    return true;
}

void DressSelection::Start() {
    // Overrides a value loaded with the scene: the selection starts at the first dress.
    selectedIndex = 0;
    if (GameManager* gm = GameManager::Instance().Get())
        if (hr::GameObject* teacher = gm->teacher.Get()) playerTexture = teacher->GetComponent<Player>();
    for (int i = 0; i < static_cast<int>(dresses.size()); ++i) {
        Dress& card = dresses[static_cast<std::size_t>(i)];
        // A dress without a key counts as not owned, so its card shows the buy face and its video
        // button pulses.
        const bool owned = Owned(i);
        ShowCard(card.priceText.Get(), card.dressPrice, card.buyWithCoins.Get(), card.buyWithVideo.Get(),
                 owned, buyImage, selectImage);
        SetVideoPulse(card.buyWithVideo.Get(), !owned);
    }
}

// --- the counter -----------------------------------------------------------------------------------------

void DressSelection::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // Kept for Action, which runs later from the button and has no collider to ask.
    player = &other.GetGameObject();
    hr::Button* button = actionButton.Get();
    if (!button) return;
    // One handler however often she walks in and out.
    if (actionListener_) button->onClick.RemoveListener(actionListener_);
    // The button may outlive the wardrobe, so the handler holds a handle and does nothing once the
    // component is gone; a captured this would dangle.
    hr::Ref<DressSelection> self = this;
    actionListener_ = button->onClick.AddListener([self] {
        if (DressSelection* shop = self.Get()) shop->Action();
    });
    if (auto* face = button->GetGameObject().GetComponent<hr::Image>()) face->sprite = actionSprite;
    button->GetGameObject().SetActive(true);
}

void DressSelection::OnTriggerExit(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // Only hides the button. The handler stays registered until the next entry replaces it or
    // Action removes it.
    if (hr::Button* button = actionButton.Get()) button->GetGameObject().SetActive(false);
}

void DressSelection::Action() {
    if (hr::Button* button = actionButton.Get()) {
        if (actionListener_) button->onClick.RemoveListener(actionListener_);
        // Zero means no handler is registered, so the next entry does not try to remove an id
        // already given up.
        actionListener_ = 0;
        button->GetGameObject().SetActive(false);
    }
    OpenShop(GetGameObject(),
             {player.Get(), PositionSeter.Get(), positionset, rotationset, cameraPosition.Get()},
             PanelOf(dressSelection));
}

void DressSelection::EnableDisable() {
    SwitchItems(itemsToEnable, itemsToDisable);
}

// --- choosing --------------------------------------------------------------------------------------------

void DressSelection::BoughtWithCoins(int index) {
    // Checked before selectedIndex changes, so an index without a card leaves the earlier choice
    // in place.
    Dress* card = Card(index);
    if (!card) return;
    selectedIndex = index;
    if (Owned(index)) {
        // With the button off, another tap on it during the fade does not start Chosen a second
        // time.
        if (hr::Button* coins = card->buyWithCoins.Get()) coins->SetInteractable(false);
        GetEngine().Store().SetInt(kWornKey, index);
    } else {
        // Having exactly the price is enough: with a price of 500, 500 coins buy the dress and 499
        // bring up the popup. Nothing is saved or closed in that case, but selectedIndex already
        // points at this card.
        if (SavedData::TotalCoins() < card->dressPrice) {
            if (GameManager* gm = GameManager::Instance().Get()) gm->NotEnoughCoins();
            return;
        }
        if (!Own(index)) return;  // nothing is charged for a dress the store would not keep
        SavedData::DeductCoins(card->dressPrice);
        CloseCard(card->buyWithCoins.Get(), card->buyWithVideo.Get());
        SetVideoPulse(card->buyWithVideo.Get(), false);
    }
    StartCoroutine(Chosen(), "DressChosen");
}

void DressSelection::BoughtWithVideo(int index) {
    if (!Card(index)) return;
    // Has to be stored before the video is requested, because DressVideoBought takes no index and
    // reads the choice from here. Nothing is saved or closed until then.
    selectedIndex = index;
    if (GameManager* gm = GameManager::Instance().Get()) gm->DressBuy();
}

void DressSelection::DressVideoBought() {
    // Looked up again because selectedIndex is a public field that may have changed since the
    // video was requested. No coins are taken on this path.
    Dress* card = Card(selectedIndex);
    if (!card || !Own(selectedIndex)) return;
    CloseCard(card->buyWithCoins.Get(), card->buyWithVideo.Get());
    SetVideoPulse(card->buyWithVideo.Get(), false);
    StartCoroutine(Chosen(), "DressChosen");
}

void DressSelection::DressBoughtSuccess() {
    // Runs only the ending: nothing is saved, charged or closed on the card here.
    StartCoroutine(Chosen(), "DressChosen");
}

void DressSelection::Redress() {
    // Does nothing when Start found no Player on the teacher and the scene data named none.
    if (Player* avatar = playerTexture.Get()) avatar->ApplyTexturesAndImpleteMent();
}

// Without afterFade the whole first step is left out, Redress included, and the shop closes at
// once.
hr::Task DressSelection::Chosen() {
    // 1. The change of clothes under a fade: the scene's own fade object, or the fader left up (a
    // later fade-out takes it down).
    if (afterFade) {
        if (hr::GameObject* fade = NewFader.Get()) {
            fade->SetActive(true);
            // The clothes change only after the fade object has had time to cover the screen, so
            // the switch is not seen.
            co_await hr::WaitSeconds(kFadeCover);
            Redress();
        } else {
            Redress();
            if (GameManager* gm = GameManager::Instance().Get()) SetObjectActive(gm->PopupCanvas, true);
            if (Fader* fader = Fader::Instance().Get()) fader->Fade(FadeAction::FadeIn);
            co_await hr::WaitSeconds(kFadeCover);
        }
    }
    // 2. Back to play.
    CloseShop(GetGameObject(), PanelOf(dressSelection), cameraPosition.Get() != nullptr, itemsToEnable,
              itemsToDisable, nextCheckpoint, joyStickoff);
}

}  // namespace game
