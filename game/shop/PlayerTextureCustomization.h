// PlayerTextureCustomization: the garage. One vehicle at a time stands on the display point; the next
// and back buttons page through them, a locked one is bought with the garage's own money (the price
// on show is the price charged) and an owned one is chosen, which drives off to `levelName`. Vehicle i
// is owned when the saved "Car" + i holds 3; the first is owned from the garage's first start. The
// shown index `ID` lives for the whole run, is mirrored in the saved "CarID", and is what the rest of
// the game reads as the current selection (the hand-washing cut picks its figure by it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/shop/MoneyManagement.h"

namespace game {

class PlayerTextureCustomization : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> vehicles;  // templates, one per vehicle; a copy is shown
    hr::Ref<hr::GameObject> nextButton;
    hr::Ref<hr::GameObject> BackButton;
    hr::Ref<hr::GameObject> point;  // where the vehicle on show stands
    std::vector<int> Values;        // prices in the garage's money, parallel to `vehicles`
    hr::Ref<hr::GameObject> Lock;
    hr::Ref<hr::GameObject> Shop;  // not read
    hr::Ref<hr::GameObject> Buy;
    hr::Ref<hr::Text> vehiclePriceText;
    hr::Ref<hr::GameObject> notEnoughCoinsPanel;
    std::string levelName = "Day_Scene";        // the scene a chosen vehicle drives off to
    const hr::AudioClip* clickSound = nullptr;  // not read
    hr::Ref<hr::GameObject> selectButtons;
    hr::Ref<MoneyManagement> moneyManagement;  // found in the scene when the component starts

    // The vehicle on show; 0 at launch, kept across scenes for the run.
    static inline int ID = 0;

    // Page turns; each stops at its end and hides its own button there.
    void NextCar();
    void PrevCar();
    // Drives off with the vehicle on show, when it is owned.
    void SelectCar();
    // Buys the vehicle on show, when the garage's money reaches its price (else the panel says so).
    void BuyCar();
    void NotEnoughCoinsPanelOff();
    // Closes the not-enough panel and gives 100 of the garage's money (no advert is shown).
    void WatchVideo();
    void UpdateVehiclePrice();
    void UpdateGuiButtons();
    // Back to the main menu through the advert-loading overlay.
    void GoHome();

    void Start() override;
    // {"ID"}.
    void DumpRuntime(nlohmann::json& out) const override;

    // "Car" followed by the vehicle's index.
    static std::string KeyOf(int index);

private:
    // PrevCar without its click: the start step shows the vehicle before the last one shown.
    void ShowPrevious();
    // Mirrors ID in "CarID", replaces the vehicle on show with a copy of entry ID, refreshes the screen.
    void ShowVehicle();
    bool Owned(int index) const;
    // The price of the vehicle on show; empty (reported) when `Values` has none for it or a negative one.
    std::optional<int> Price() const;
    void ShowOwned();
};

}  // namespace game
