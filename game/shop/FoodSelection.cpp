/*
 * Ties one counter's cards to the saved ownership flags and to the shop steps shared through
 * InLevelShop. Start paints the cards from those flags, and a tagged collider entering the trigger
 * leads through Action to OpenShop. The coin path checks, saves and charges within one call, while
 * the video path is split across callbacks that find their card again through selectedIndex.
 * FoodBoughtSuccess comes last, because CloseShop destroys the object this component sits on.
 */
#include "game/shop/FoodSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Registry.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSteps.h"
#include "game/shop/InLevelShop.h"

namespace game {
namespace {

// Registration happens by constructing this namespace-scope object, so no function here has to
// call it.
const hr::TypeRegistration<Food> kFood("Food", [](hr::TypeBuilder<Food>& t) {
    t.Field("foodObject", &Food::foodObject);
    t.Field("priceText", &Food::priceText);
    t.Field("foodPrice", &Food::foodPrice);
    t.Field("buyWithCoins", &Food::buyWithCoins);
    t.Field("buyWithVideo", &Food::buyWithVideo);
});

const hr::TypeRegistration<FoodSelection> kFoodSelection(
    "FoodSelection", [](hr::TypeBuilder<FoodSelection>& t) {
        t.Field("nextCheckpoint", &FoodSelection::nextCheckpoint);
        t.Field("joyStickoff", &FoodSelection::joyStickoff);
        t.Field("PositionSeter", &FoodSelection::PositionSeter);
        t.Field("positionset", &FoodSelection::positionset);
        t.Field("rotationset", &FoodSelection::rotationset);
        t.Field("cameraPosition", &FoodSelection::cameraPosition);
        t.Field("foodSelection", &FoodSelection::foodSelection);
        t.Field("buyImage", &FoodSelection::buyImage);
        t.Field("selectImage", &FoodSelection::selectImage);
        t.Field("OrderDon", &FoodSelection::OrderDon);
        t.Field("foods", &FoodSelection::foods);
        t.Field("itemsToEnable", &FoodSelection::itemsToEnable);
        t.Field("itemsToDisable", &FoodSelection::itemsToDisable);
        t.Field("player", &FoodSelection::player);
        t.Field("selectedIndex", &FoodSelection::selectedIndex);
        t.Operation("BoughtWithCoins", &FoodSelection::BoughtWithCoins);
        t.Operation("BoughtWithVideo", &FoodSelection::BoughtWithVideo);
        t.Operation("FoodBoughtSuccess", &FoodSelection::FoodBoughtSuccess);
        t.Operation("EnableFood", &FoodSelection::EnableFood);
        t.Operation("FoodBought", &FoodSelection::FoodBought);
        t.Operation("FoodVideoBought", &FoodSelection::FoodVideoBought);
        t.Operation("Action", &FoodSelection::Action);
        t.Operation("EnableDisable", &FoodSelection::EnableDisable);
    });

constexpr const char* kReader = "FoodSelection";  // names the reader of a saved value of the wrong kind

}  // namespace

// Ownership follows a card's place in foods: the fourth card has index 3 and key "Food_3".
// Inserting or reordering cards therefore moves saved ownership to other foods.
std::string FoodSelection::KeyOf(int index) {
    return "Food_" + std::to_string(index);
}

Food* FoodSelection::Card(int index) {
    // The lower bound is tested before the cast to size_t, since a negative index would turn into
    // a huge one. The pointer returned points into foods and stays good only while that vector is
    // not resized.
    if (index >= 0 && index < static_cast<int>(foods.size())) return &foods[static_cast<std::size_t>(index)];
    hr::Log::Errorf("{}: FoodSelection has no food {} ({} cards); ignored", GetGameObject().Path(), index,
                    foods.size());
    return nullptr;
}

// Reads the flag that BuyFood writes; a food with nothing saved counts as not owned.
bool FoodSelection::IsFoodUnlocked(int index) {
    return OwnedItem(KeyOf(index), kReader);
}

bool FoodSelection::BuyFood(int index) {
    return GetEngine().Store().SetInt(KeyOf(index), 1);
}

void FoodSelection::EnableFood(int index) {
    // An index without a card has already been logged by Card, so nothing more is done here.
    if (Food* card = Card(index)) SetObjectActive(card->foodObject, true);
}

void FoodSelection::ShowOrderButton() {
    if (hr::Button* order = OrderDon.Get()) order->GetGameObject().SetActive(true);
}

// Ownership is read from the store here, once for each card; later purchases update the buttons
// through CloseCard instead of repainting the panel.
void FoodSelection::Start() {
    selectedIndex = 0;
    for (int i = 0; i < static_cast<int>(foods.size()); ++i) {
        Food& card = foods[static_cast<std::size_t>(i)];
        ShowCard(card.priceText.Get(), card.foodPrice, card.buyWithCoins.Get(), card.buyWithVideo.Get(),
                 IsFoodUnlocked(i), buyImage, selectImage);
    }
}

void FoodSelection::OnTriggerEnter(hr::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    // Set before Action, which passes this object on as the one to be placed at the counter.
    player = &other.GetGameObject();
    Action();
}

void FoodSelection::Action() {
    hr::Image* panel = foodSelection.Get();
    OpenShop(GetGameObject(),
             {player.Get(), PositionSeter.Get(), positionset, rotationset, cameraPosition.Get()},
             panel ? &panel->GetGameObject() : nullptr);
}

void FoodSelection::EnableDisable() {
    SwitchItems(itemsToEnable, itemsToDisable);
}

void FoodSelection::BoughtWithCoins(int index) {
    Food* card = Card(index);
    if (!card) return;
    // Set before the price is checked, so a refused purchase still moves the selection to this
    // card.
    selectedIndex = index;
    if (IsFoodUnlocked(index)) {
        EnableFood(index);
        ShowOrderButton();
        // The food is already served, so its coin button needs no second press. The video button
        // was already off if the food was owned when Start ran.
        if (hr::Button* coins = card->buyWithCoins.Get()) coins->SetInteractable(false);
        return;
    }
    // The comparison is strict: with a price of 200, a balance of 200 buys the food, while 199
    // brings up the popup and leaves the store untouched.
    if (SavedData::TotalCoins() < card->foodPrice) {
        if (GameManager* gm = GameManager::Instance().Get()) gm->NotEnoughCoins();
        return;
    }
    // Nothing is charged for a food the store would not keep.
    if (!BuyFood(index)) {
        PurchaseNotSaved();
        return;
    }
    EnableFood(index);
    // Reached only after BuyFood succeeded, so coins leave the balance only for a food that is
    // saved.
    SavedData::DeductCoins(card->foodPrice);
    ShowOrderButton();
    CloseCard(card->buyWithCoins.Get(), card->buyWithVideo.Get());
}

void FoodSelection::BoughtWithVideo(int index) {
    if (!Card(index)) return;
    ShowOrderButton();
    EnableFood(index);
    // FoodBought takes no index and reads this member, so it has to be set before the video is
    // requested.
    selectedIndex = index;
    // The callback may run after the counter is gone, so it holds a handle and checks it rather
    // than capturing this.
    hr::Ref<FoodSelection> self = this;
    WatchVideo::WatchRewardedVideo(
        [self] {
            if (FoodSelection* shop = self.Get()) shop->FoodBought();
        },
        [] {
            if (GameManager* gm = GameManager::Instance().Get()) gm->VideoNotAvailable();
        });
}

void FoodSelection::FoodBought() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) return;
    // The popup says the food is hers only once the store keeps it.
    if (!BuyFood(selectedIndex)) {
        PurchaseNotSaved();
        return;
    }
    hr::Ref<FoodSelection> self = this;
    // The flag is already saved at this point; the popup's button only closes the card and hides
    // the popup.
    gm->ShowMessagePopup(gm->videoWatched, "CONGRATULATIONS! YOU OBTAINED THE FOOD.", [self] {
        if (FoodSelection* shop = self.Get()) shop->FoodVideoBought();
        if (GameManager* g = GameManager::Instance().Get()) g->HideVideoWatch();
    });
}

void FoodSelection::FoodVideoBought() {
    Food* card = Card(selectedIndex);
    if (!card) return;
    // Writes the same 1 again after FoodBought, which changes nothing in the store, and it also
    // covers a direct call of this registered operation.
    BuyFood(selectedIndex);
    ShowOrderButton();
    CloseCard(card->buyWithCoins.Get(), card->buyWithVideo.Get());
}

void FoodSelection::FoodBoughtSuccess() {
    hr::Image* panel = foodSelection.Get();
    // The true asks for the main camera back. Nothing may use this component's members after the
    // call, since CloseShop ends by destroying its object.
    CloseShop(GetGameObject(), panel ? &panel->GetGameObject() : nullptr, true, itemsToEnable, itemsToDisable,
              nextCheckpoint, joyStickoff);
}

}  // namespace game
