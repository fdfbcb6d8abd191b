/*
 * Pages through a garage of vehicles, sells the locked ones and loads the level for an owned one.
 * Paging changes the static ID and hands over to ShowVehicle, which saves the index, swaps the
 * displayed copy and refreshes price and buttons from the saved ownership marks. Start must grant
 * the first vehicle before it shows anything, or the buttons would be drawn from the old marks.
 * BuyCar saves ownership before taking money and then switches the same screen pieces through
 * ShowOwned.
 */
#include "game/shop/PlayerTextureCustomization.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Content.h"
#include "engine/serial/Registry.h"
#include "game/data/GameData.h"
#include "game/frontend/AdLoad.h"
#include "game/frontend/FrontEndPieces.h"
#include "game/level/LevelSteps.h"
#include "game/presentation/SoundManager.h"

namespace game {
namespace {

// The static ID is not among the registered fields; it keeps its value when a new garage component
// starts.
const hr::TypeRegistration<PlayerTextureCustomization> kPlayerTextureCustomization(
    "PlayerTextureCustomization", [](hr::TypeBuilder<PlayerTextureCustomization>& t) {
        t.Field("vehicles", &PlayerTextureCustomization::vehicles);
        t.Field("nextButton", &PlayerTextureCustomization::nextButton);
        t.Field("BackButton", &PlayerTextureCustomization::BackButton);
        t.Field("point", &PlayerTextureCustomization::point);
        t.Field("Values", &PlayerTextureCustomization::Values);
        t.Field("Lock", &PlayerTextureCustomization::Lock);
        t.Field("Shop", &PlayerTextureCustomization::Shop);
        t.Field("Buy", &PlayerTextureCustomization::Buy);
        t.Field("vehiclePriceText", &PlayerTextureCustomization::vehiclePriceText);
        t.Field("notEnoughCoinsPanel", &PlayerTextureCustomization::notEnoughCoinsPanel);
        t.Field("levelName", &PlayerTextureCustomization::levelName);
        t.Field("clickSound", &PlayerTextureCustomization::clickSound);
        t.Field("selectButtons", &PlayerTextureCustomization::selectButtons);
        t.Field("moneyManagement", &PlayerTextureCustomization::moneyManagement);
        t.Operation("NextCar", &PlayerTextureCustomization::NextCar);
        t.Operation("PrevCar", &PlayerTextureCustomization::PrevCar);
        t.Operation("SelectCar", &PlayerTextureCustomization::SelectCar);
        t.Operation("BuyCar", &PlayerTextureCustomization::BuyCar);
        t.Operation("NotEnoughCoinsPanelOff", &PlayerTextureCustomization::NotEnoughCoinsPanelOff);
        t.Operation("WatchVideo", &PlayerTextureCustomization::WatchVideo);
        t.Operation("UpdateVehiclePrice", &PlayerTextureCustomization::UpdateVehiclePrice);
        t.Operation("UpdateGuiButtons", &PlayerTextureCustomization::UpdateGuiButtons);
        t.Operation("GoHome", &PlayerTextureCustomization::GoHome);
    });

constexpr const char* kReader = "PlayerTextureCustomization";  // names the reader of a wrong saved kind
constexpr const char* kFirstRun = "FirstRun";
constexpr const char* kShownKey = "CarID";
constexpr int kOwned = 3;  // the garage's mark of an owned vehicle (and of its set-up)
constexpr int kVideoMoney = 100;
constexpr const char* kFree = "Free";
constexpr const char* kShownTag = "Player";  // the vehicle on show
constexpr int kBuySound = 0;                 // MoneyManagement::PlayAudio's buy clip; any other id errs
constexpr int kErrorSound = 1;

}  // namespace

// KeyOf(2) gives "Car2". These keys hold the ownership marks in the store, so a changed form would
// lose vehicles already bought. A number follows the prefix, so no vehicle's key can equal
// "CarID".
std::string PlayerTextureCustomization::KeyOf(int index) {
    return "Car" + std::to_string(index);
}

// A mark SavedInt cannot supply counts as 0, so the vehicle is locked; so is one whose mark is 1
// or 2, as just 3 means owned.
bool PlayerTextureCustomization::Owned(int index) const {
    return SavedInt(KeyOf(index), kReader).value_or(0) == kOwned;
}

std::optional<int> PlayerTextureCustomization::Price() const {
    if (ID < 0 || ID >= static_cast<int>(Values.size())) {
        hr::Log::Errorf("{}: the garage has no price for vehicle {} ({} listed)", GetGameObject().Path(), ID,
                        Values.size());
        return std::nullopt;
    }
    const int price = Values[static_cast<std::size_t>(ID)];
    // Zero is a valid price. A negative one must stop here: at -50 BuyCar's test 0 < -50 would not
    // refuse the sale, and SetMoney would be given +50.
    if (price < 0) {
        hr::Log::Errorf("{}: the price of vehicle {} is negative ({}); it is not sold",
                        GetGameObject().Path(), ID, price);
        return std::nullopt;
    }
    return price;
}

void PlayerTextureCustomization::Start() {
    // 1. The back button and the panel start hidden.
    SetObjectActive(BackButton, false);
    SetObjectActive(notEnoughCoinsPanel, false);
    moneyManagement = GetEngine().FindObjectOfType<MoneyManagement>();
    // 2. The garage's first start: the first vehicle is owned.
    if (SavedInt(kFirstRun, kReader).value_or(0) != kOwned) {
        // Vehicle 0 is marked before FirstRun, so a start cut off between the two writes is simply
        // repeated next time.
        GetEngine().Store().SetInt(KeyOf(0), kOwned);
        GetEngine().Store().SetInt(kFirstRun, kOwned);
    }
    // 3. The vehicle before the one last shown in this run, and the screen around it.
    ShowPrevious();
    if (MoneyManagement* money = moneyManagement.Get()) money->UpdateDisplay();
    UpdateVehiclePrice();
    UpdateGuiButtons();
}

void PlayerTextureCustomization::PrevCar() {
    PlayButtonClick();
    ShowPrevious();
}

// Steps back and shows the result: from 3 it goes to 2, from 0 it stays at 0 and the same vehicle
// is rebuilt. The end test comes after the step, so arriving at 0 hides the back button in the
// same call.
void PlayerTextureCustomization::ShowPrevious() {
    if (ID > 0) {
        --ID;
        SetObjectActive(nextButton, true);
    }
    if (ID == 0) SetObjectActive(BackButton, false);
    ShowVehicle();
}

void PlayerTextureCustomization::NextCar() {
    PlayButtonClick();
    // The cast comes before the subtraction, so an empty list gives -1 rather than a wrapped
    // unsigned value; ID 0 then neither moves nor matches last. With three vehicles last is 2, and
    // stepping from 1 to 2 hides the next button.
    const int last = static_cast<int>(vehicles.size()) - 1;
    if (ID < last) {
        ++ID;
        SetObjectActive(BackButton, true);
    }
    if (ID == last) SetObjectActive(nextButton, false);
    ShowVehicle();
}

void PlayerTextureCustomization::ShowVehicle() {
    hr::Engine& engine = GetEngine();
    const bool saved = engine.Store().SetInt(kShownKey, ID);
    for (hr::GameObject* shown : engine.FindGameObjectsWithTag(kShownTag))
        if (!shown->IsDestroyed()) {
            // One live tagged object goes per call, and before the copy is made, so the search
            // cannot pick the new vehicle.
            engine.Destroy(shown);
            break;
        }
    // The index comes back from the store only when it was written there and names a vehicle.
    const int back = saved ? SavedInt(kShownKey, kReader).value_or(ID) : ID;
    if (!saved)
        hr::Log::Errorf("{}: the store refused CarID {}; the garage shows it all the same",
                        GetGameObject().Path(), ID);
    else if (back >= 0 && back < static_cast<int>(vehicles.size()))
        ID = back;
    else
        hr::Log::Errorf("{}: saved CarID {} names no vehicle ({} listed); {} stays on show",
                        GetGameObject().Path(), back, vehicles.size(), ID);
    hr::GameObject* original = ID >= 0 && ID < static_cast<int>(vehicles.size())
                                   ? vehicles[static_cast<std::size_t>(ID)].Get()
                                   : nullptr;
    if (original) {
        hr::GameObject* copy = hr::Instantiate(*original);
        if (hr::GameObject* at = point.Get()) TakePose(*copy, *at);
        // Activated explicitly, so the copy shows even when its template is inactive.
        copy->SetActive(true);
    } else {
        hr::Log::Errorf("{}: the garage has no vehicle {} to show", GetGameObject().Path(), ID);
    }
    UpdateGuiButtons();
    UpdateVehiclePrice();
}

void PlayerTextureCustomization::UpdateVehiclePrice() {
    if (ID != 0 && !Owned(ID)) {
        if (hr::Text* text = vehiclePriceText.Get()) text->SetEnabled(true);
        // The price on show is the one charged.
        const std::optional<int> price = Price();
        // A locked vehicle without a usable price gets a blank text, and BuyCar refuses it through
        // the same Price call.
        SetText(vehiclePriceText, price ? std::to_string(*price) : std::string());
    } else {
        SetText(vehiclePriceText, kFree);
    }
}

// Shared by UpdateGuiButtons and BuyCar, so a purchase unlocks the screen without rebuilding the
// vehicle.
void PlayerTextureCustomization::ShowOwned() {
    SetObjectActive(Lock, false);
    SetObjectActive(Buy, false);
    SetObjectActive(selectButtons, true);
    SetText(vehiclePriceText, kFree);
}

void PlayerTextureCustomization::UpdateGuiButtons() {
    if (Owned(ID)) {
        ShowOwned();
        return;
    }
    SetObjectActive(Lock, true);
    SetObjectActive(Buy, true);
    SetObjectActive(selectButtons, false);
}

void PlayerTextureCustomization::SelectCar() {
    PlayButtonClick();
    // The click sounds for a locked vehicle too, but nothing is saved or loaded.
    if (!Owned(ID)) return;
    GetEngine().Store().SetInt(kShownKey, ID);
    GetEngine().LoadSceneAsync(levelName);
}

void PlayerTextureCustomization::BuyCar() {
    MoneyManagement* money = moneyManagement.Get();
    if (!money) {
        hr::Log::Errorf("{}: the garage has no MoneyManagement to pay with", GetGameObject().Path());
        return;
    }
    const std::optional<int> price = Price();
    if (!price) return;
    // Equality buys: 500 against a price of 500 passes and leaves 0; 499 gets the error sound and
    // the panel.
    if (money->GetMoney() < *price) {
        money->PlayAudio(kErrorSound);
        SetObjectActive(notEnoughCoinsPanel, true);
        return;
    }
    // Nothing is charged for a vehicle the store would not keep.
    if (!GetEngine().Store().SetInt(KeyOf(ID), kOwned)) {
        hr::Log::Errorf("{}: vehicle {} could not be saved as owned; nothing is charged",
                        GetGameObject().Path(), ID);
        return;
    }
    money->PlayAudio(kBuySound);
    // SetMoney is given a change, not a new balance: WatchVideo passes 100 to add 100, and a price
    // of 300 goes in as -300. The display is refreshed afterwards so that it shows the new
    // balance.
    money->SetMoney(-*price);
    ShowOwned();
    money->UpdateDisplay();
}

void PlayerTextureCustomization::NotEnoughCoinsPanelOff() {
    PlayButtonClick();
    SetObjectActive(notEnoughCoinsPanel, false);
}

void PlayerTextureCustomization::WatchVideo() {
    PlayButtonClick();
    SetObjectActive(notEnoughCoinsPanel, false);
    if (MoneyManagement* money = moneyManagement.Get()) money->SetMoney(kVideoMoney);
}

void PlayerTextureCustomization::GoHome() {
    PlayButtonClick();
    AdLoad::ShowPanelThenLoad(GameData::SceneNames().mainMenu);
}

void PlayerTextureCustomization::DumpRuntime(nlohmann::json& out) const {
    out["ID"] = ID;
}

}  // namespace game
