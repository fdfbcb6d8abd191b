// The garage: its own money and its display, paging through the vehicles, buying and choosing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptInputDriver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/shop/MoneyManagement.h"
#include "game/shop/PlayerTexture.h"
#include "game/shop/PlayerTextureCustomization.h"
#include "tests/support/TestEngine.h"

using game::MoneyManagement;
using game::PlayerTextureCustomization;

namespace {

// The amounts sit on both sides of the two borders: 50 and 51 where the format changes, 999 and
// 1000 where the first comma appears. The last is the largest 32-bit int.
TEST(MoneyManagementDisplay, FiftyAndBelowShowPlainAndMoreShowsGroupedThousands) {
    struct Case {
        int money;
        const char* shown;
    } cases[] = {{0, "0"},
                 {50, "50"},
                 {51, "51"},
                 {999, "999"},
                 {1000, "1,000"},
                 {2500000, "2,500,000"},
                 {2147483647, "2,147,483,647"}};
    for (const Case& c : cases)
        EXPECT_EQ(MoneyManagement::Shown(c.money), c.shown) << c.money;
}

// Builds a small garage: three template vehicles, a display point, and helpers for the money and
// the garage screen. No test assigns garage->moneyManagement, so the garage finds it on its own;
// tests call Money() before the first Garage() for that reason.
class GarageTest : public testing::Test {
protected:
    void SetUp() override {
        hr::Log::Reset();
        // The shown vehicle's ID is static and survives the engine, so it is reset before and
        // after each test.
        PlayerTextureCustomization::ID = 0;
        hr::GameObject* holder = engine.CreateObject("Vehicles");
        for (int i = 0; i < 3; ++i) {
            hr::GameObject* v = engine.CreateObject("Vehicle" + std::to_string(i), holder);
            // The copies on show carry the same tag. The templates stay out of Shown() only
            // because their holder is inactive.
            v->SetTag("Player");
            v->AddComponent<hr::MeshRenderer>();
            vehicles.push_back(v);
        }
        holder->SetActive(false);  // templates: never on show themselves
        point = engine.CreateObject("Point");
        // Away from the origin, so a vehicle left at the default position would be noticed.
        point->GetTransform().SetPosition({2, 0, 3});
    }
    void TearDown() override { PlayerTextureCustomization::ID = 0; }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.05f);
    }
    // The garage's money, shown in its own text.
    MoneyManagement* Money() {
        hr::GameObject* o = engine.CreateObject("Money", nullptr, true);
        auto* m = o->AddComponent<MoneyManagement>();
        m->totalMoneyText = engine.CreateObject("MoneyText")->AddComponent<hr::Text>();
        // Differs from "GameScore", so tests can tell which of the two saved balances a call
        // writes.
        m->totalMoneyKey = "GarageSavings";
        // Comes last, so the component wakes with its text and key already set.
        engine.Enter(*o);
        return m;
    }
    // A garage screen as the scene holds it, started by a frame.
    PlayerTextureCustomization* Garage() {
        hr::GameObject* o = engine.CreateObject("Garage", nullptr, true);
        auto* garage = o->AddComponent<PlayerTextureCustomization>();
        for (hr::GameObject* v : vehicles)
            garage->vehicles.push_back(v);
        // Prices go by vehicle index: the first is free, the others cost 1500 and 2500.
        garage->Values = {0, 1500, 2500};
        garage->point = point;
        for (hr::Ref<hr::GameObject>* widget :
             {&garage->nextButton, &garage->BackButton, &garage->Lock, &garage->Buy,
              &garage->notEnoughCoinsPanel, &garage->selectButtons})
            *widget = engine.CreateObject("Widget");
        garage->vehiclePriceText = engine.CreateObject("Price")->AddComponent<hr::Text>();
        garage->levelName = "MainMenu";
        engine.Enter(*o);
        Frames();
        return garage;
    }
    // The vehicles on show (tagged, live), by name.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        // A replaced vehicle may still be found after it was marked as destroyed, so those are
        // left out.
        for (hr::GameObject* o : engine.FindGameObjectsWithTag("Player"))
            if (!o->IsDestroyed()) names.push_back(o->Name());
        return names;
    }
    static bool On(const hr::Ref<hr::GameObject>& o) { return o->ActiveSelf(); }
    // The fallback of -1 tells a key that was never written from a saved 0.
    int Saved(const std::string& key) { return engine.Store().GetInt(key, -1); }

    hr::test::TestEngine engine;
    std::vector<hr::GameObject*> vehicles;
    hr::GameObject* point = nullptr;
};

TEST_F(GarageTest, TheFirstStartOwnsTheFirstVehicleAndShowsItFreeWithTheSelectButtons) {
    Money();
    PlayerTextureCustomization* garage = Garage();
    // 3 is also what buying writes under a vehicle's key, so vehicle 0 counts as owned from the
    // start.
    EXPECT_EQ(Saved("Car0"), 3);
    EXPECT_EQ(Saved("FirstRun"), 3);
    EXPECT_EQ(Saved("CarID"), 0);
    EXPECT_EQ(PlayerTextureCustomization::ID, 0);
    // The name shows that a copy is displayed and not the template.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Vehicle0(Clone)"});
    EXPECT_EQ(engine.FindWithTag("Player")->GetTransform().Position(), glm::vec3(2, 0, 3))
        << "on the display point";
    EXPECT_EQ(garage->vehiclePriceText->text, "Free");
    EXPECT_TRUE(On(garage->selectButtons));
    EXPECT_FALSE(On(garage->Lock));
    EXPECT_FALSE(On(garage->Buy));
    EXPECT_FALSE(On(garage->BackButton));
    EXPECT_FALSE(On(garage->notEnoughCoinsPanel));
    EXPECT_EQ(garage->moneyManagement->GetMoney(), 0);

    engine.Store().SetInt("Car0", 0);  // a later start leaves the set-up alone
    // "FirstRun" is already saved at this point, so the second garage must not write "Car0" again.
    Garage();
    EXPECT_EQ(Saved("Car0"), 0);
}

TEST_F(GarageTest, PagingStopsAtTheEndsShowsOneVehicleAtATimeAndItsPrice) {
    Money();
    PlayerTextureCustomization* garage = Garage();
    // The page turn updates ID, price and buttons within the call, so no frame is needed before
    // the checks.
    garage->NextCar();
    EXPECT_EQ(PlayerTextureCustomization::ID, 1);
    EXPECT_TRUE(On(garage->BackButton));
    EXPECT_EQ(garage->vehiclePriceText->text, "1500");
    EXPECT_TRUE(On(garage->Lock));
    EXPECT_TRUE(On(garage->Buy));
    EXPECT_FALSE(On(garage->selectButtons));
    garage->NextCar();
    EXPECT_EQ(garage->vehiclePriceText->text, "2500") << "the price charged is the price shown";
    EXPECT_FALSE(On(garage->nextButton));
    garage->NextCar();
    EXPECT_EQ(PlayerTextureCustomization::ID, 2) << "past the last vehicle nothing moves";
    EXPECT_FALSE(On(garage->nextButton));
    EXPECT_EQ(Saved("CarID"), 2);
    Frames();
    // A single name shows that the copies from the earlier pages are gone.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Vehicle2(Clone)"});

    garage->PrevCar();
    EXPECT_TRUE(On(garage->nextButton));
    EXPECT_EQ(PlayerTextureCustomization::ID, 1);

    // Coming back to the garage in the same run shows the vehicle before the last one shown.
    garage->NextCar();
    Frames();
    // The static ID outlives the destroyed garage: it is 2 here, and the new garage comes up with
    // 1.
    garage->GetEngine().Destroy(&garage->GetGameObject());
    Frames();
    Garage();
    EXPECT_EQ(PlayerTextureCustomization::ID, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Vehicle1(Clone)"});
}

TEST_F(GarageTest, BuyingNeedsThePriceInTheGaragesMoneyAndTheVideoButtonAddsAHundred) {
    // Stored before Money(), which loads its balance from this key. 1400 is 100 short of the 1500
    // for vehicle 1, so one video closes the gap.
    engine.Store().SetInt("GameScore", 1400);
    MoneyManagement* money = Money();
    PlayerTextureCustomization* garage = Garage();
    EXPECT_EQ(money->totalMoneyText->text, "1,400");
    garage->NextCar();
    garage->SelectCar();
    EXPECT_EQ(Saved("CarID"), 1) << "only the page turn wrote it";
    // Has to be checked before the purchase, since the successful selection at the end logs this
    // scene name.
    EXPECT_FALSE(hr::Log::Contains("MainMenu")) << "a locked vehicle does not drive off";

    // With 1400 against 1500 the purchase is refused: the panel opens and nothing is saved for the
    // vehicle.
    garage->BuyCar();
    EXPECT_TRUE(On(garage->notEnoughCoinsPanel));
    EXPECT_EQ(Saved("Car1"), -1);
    // Adds 100 to reach 1500, saves it at once and closes the panel.
    garage->WatchVideo();
    EXPECT_FALSE(On(garage->notEnoughCoinsPanel));
    EXPECT_EQ(Saved("GameScore"), 1500);
    EXPECT_EQ(engine.Store().HasKey("TotalCoins"), false) << "the game's coins are another purse";

    garage->BuyCar();  // exactly the price
    // A balance equal to the price is enough: 1500 - 1500 leaves 0, and the display turns to
    // "Free" in the same call.
    EXPECT_EQ(Saved("Car1"), 3);
    EXPECT_EQ(money->GetMoney(), 0);
    EXPECT_EQ(Saved("GameScore"), 0);
    EXPECT_EQ(money->totalMoneyText->text, "0");
    EXPECT_EQ(garage->vehiclePriceText->text, "Free");
    EXPECT_TRUE(On(garage->selectButtons));
    EXPECT_FALSE(On(garage->Buy));
    garage->SelectCar();
    EXPECT_TRUE(hr::Log::Contains("scene 'MainMenu'")) << "the drive-off asked for the scene";
}

TEST_F(GarageTest, AVehicleWithoutAPriceOrWithANegativeOneIsReportedAndNotSold) {
    // More than enough money, so a refused sale can only be due to the price.
    engine.Store().SetInt("GameScore", 5000);
    MoneyManagement* money = Money();
    PlayerTextureCustomization* garage = Garage();
    // Replaced after the garage has started. Vehicle 1 now has the negative price, and vehicle 2
    // has no entry because the list ends at index 1.
    garage->Values = {0, -100};
    for (int id : {1, 2}) {
        garage->NextCar();
        EXPECT_EQ(garage->vehiclePriceText->text, "") << id;
        garage->BuyCar();
        EXPECT_EQ(Saved(PlayerTextureCustomization::KeyOf(id)), -1) << id;
        EXPECT_EQ(money->GetMoney(), 5000) << id;
        // The panel must stay closed, as the refusal has nothing to do with the balance.
        EXPECT_FALSE(On(garage->notEnoughCoinsPanel)) << id;
    }
    EXPECT_TRUE(hr::Log::Contains("price of vehicle 1 is negative"));
    EXPECT_TRUE(hr::Log::Contains("no price for vehicle 2"));
}

TEST_F(GarageTest, TheMoneyKeysSetMoneySavesTheGameScoreAndTheTopUpKeyOnlyTheSavedBalance) {
    engine.Store().SetInt("GameScore", 51);
    MoneyManagement* money = Money();
    Frames();
    EXPECT_EQ(money->totalMoneyText->text, "51");
    // The balance was loaded from "GameScore", but the result, 51 - 1 = 50, is saved under
    // totalMoneyKey.
    money->ChangeMoney(-1);
    EXPECT_EQ(Saved("GarageSavings"), 50);
    EXPECT_EQ(Saved("GameScore"), 51) << "ChangeMoney writes its own key";
    EXPECT_EQ(money->totalMoneyText->text, "50");
    // Adds to the balance instead of replacing it: 50 + 2499950 = 2500000, saved under
    // "GameScore".
    money->SetMoney(2499950);
    EXPECT_EQ(Saved("GameScore"), 2500000);
    EXPECT_EQ(money->totalMoneyText->text, "2,500,000");

    auto& keys = hr::InputSystem::Of(engine).AddDriver<hr::ScriptInputDriver>();
    keys.SetKey(hr::KeyCode::E, true);
    Frames();
    // The key press adds 1000000 to the 50 saved under "GarageSavings"; the balance held by the
    // component stays as it was.
    EXPECT_EQ(Saved("GarageSavings"), 1000050);
    EXPECT_EQ(money->GetMoney(), 2500000) << "not the balance on show";
    // The plain sum, 2500000 + 2147483647, would overflow an int, so the result stays at the
    // largest value.
    money->SetMoney(2147483647);
    EXPECT_EQ(money->GetMoney(), 2147483647) << "held within the 32-bit range";
}

TEST_F(GarageTest, TheOAndTKeysPaintTheVehicleOnShow) {
    auto& assets = hr::AssetDatabase::Of(engine);
    hr::Material* paint = assets.AddMaterial("CarPaint");
    // Only vehicle 1 gets a material to paint, matching the ID set next.
    vehicles[1]->GetComponent<hr::MeshRenderer>()->material = paint;
    // The ID selects the vehicle and also the texture at the same index: T takes tex2[1], "Blue1",
    // and O takes tex1[1], "Red1".
    PlayerTextureCustomization::ID = 1;
    hr::GameObject* o = engine.CreateObject("Paint", nullptr, true);
    auto* texture = o->AddComponent<game::PlayerTexture>();
    for (hr::GameObject* v : vehicles)
        texture->Player_.push_back(v);
    texture->tex1 = {assets.AddTexture("Red0"), assets.AddTexture("Red1"), assets.AddTexture("Red2")};
    texture->tex2 = {assets.AddTexture("Blue0"), assets.AddTexture("Blue1"), assets.AddTexture("Blue2")};
    // Brought in only after the vehicle and texture lists are filled.
    engine.Enter(*o);
    auto& keys = hr::InputSystem::Of(engine).AddDriver<hr::ScriptInputDriver>();
    keys.SetKey(hr::KeyCode::T, true);
    Frames();
    EXPECT_EQ(paint->GetTexture("_MainTex")->name, "Blue1");
    // T is released first, so the change to "Red1" can only come from O.
    keys.SetKey(hr::KeyCode::T, false);
    keys.SetKey(hr::KeyCode::O, true);
    Frames();
    EXPECT_EQ(paint->GetTexture("_MainTex")->name, "Red1");
}

}  // namespace
