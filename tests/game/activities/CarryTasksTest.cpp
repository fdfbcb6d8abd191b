// Carry and pick tasks: the pick-and-put-down spot with its button and camera moves, the tray, the food
// menu, the timed kitchen task, and the car's stops to pick the children up and drop them at school.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/activities/BuyFood.h"
#include "game/activities/DropSchool.h"
#include "game/activities/KitchenTask.h"
#include "game/activities/PickDropitem.h"
#include "game/activities/PickKids.h"
#include "game/activities/PickTray.h"
#include "tests/game/activities/ActivitiesTestSupport.h"

namespace {

using activitiestest::ActivityTest;
using activitiestest::kAway;

// Puts the teacher or her car into trigger volumes that each hold one activity, then follows what
// it switches on and off as game time passes. Most tests share a pattern: fill in the component's
// fields, run a frame so it starts, move the mover in, and check at moments just before or after
// each delay. The food menu has no volume and is called directly. The joystick, camera swings,
// popup canvas and animator are shared through the fixture, so a test that loops has to put them
// back itself.
class CarryTest : public ActivityTest {
protected:
    hr::Button* PickButton() {
        hr::GameObject* o = Hidden("PickButton");
        // The image is there to receive the activity's own sprite. The button starts hidden, so
        // seeing it later means the spot showed it.
        o->AddComponent<hr::Image>();
        return o->AddComponent<hr::Button>();
    }
};

TEST_F(CarryTest, PickDropitemShowsItsButtonInTheVolumeSwingsTheCameraBothWaysThenPicks) {
    Sounds();
    hr::Button* button = PickButton();
    hr::GameObject* spot = Spot("Shelf");
    auto* pick = spot->AddComponent<game::PickDropitem>();
    pick->pickButn = button;
    pick->ButtonSprite = hr::AssetDatabase::Of(engine).AddSprite("PickIcon");
    hr::GameObject* carried = Hidden("Carried");
    // The two ends of the glide lie 2 m apart, far enough for the shrinking distance to be
    // measured.
    carried->GetTransform().SetPosition({0, 1, 0});
    hr::GameObject* placed = Hidden("Placed");
    placed->GetTransform().SetPosition({2, 1, 0});
    hr::GameObject* next = Hidden("Next");
    pick->PickedItem = carried;
    pick->DropItem = placed;
    pick->Next = next;
    pick->anim = "Player_Pick";
    pick->DelayOnOff = 1.5f;
    pick->Right = true;
    pick->left = true;
    // Lets the spot start before the first press, which would otherwise prove nothing about a
    // press from outside.
    Steps(1);

    button->Click();
    EXPECT_TRUE(joystick->ActiveSelf()) << "a press from outside the volume does nothing";
    WalkInto(spot);
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(button->GetComponent<hr::Image>()->sprite->name, "PickIcon");
    WalkOut();
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    WalkInto(spot);
    EXPECT_TRUE(button->GetGameObject().ActiveSelf()) << "coming back shows it again";

    button->Click();
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    EXPECT_TRUE(swingRight->Enabled());
    EXPECT_FALSE(follow->Enabled());
    EXPECT_FALSE(swingLeft->Enabled());
    // From the press: the right swing starts at once and the left one a second later. The item is
    // still hidden at 1.1 + 0.8 = 1.9 s and out at 2.1 s, so each move takes about a second.
    Seconds(1.1);
    EXPECT_TRUE(swingLeft->Enabled()) << "the left move a second after the right one";
    EXPECT_FALSE(carried->ActiveSelf());
    Seconds(0.8);
    EXPECT_FALSE(carried->ActiveSelf()) << "the item comes only after both moves";
    Seconds(0.2);
    EXPECT_TRUE(carried->ActiveSelf());
    EXPECT_EQ(animator->CurrentState(), "Player_Pick");
    // Measured now instead of taken as 2 m, because the glide may already have begun in the frames
    // since the item appeared.
    const float before = glm::distance(carried->GetTransform().Position(), placed->GetTransform().Position());
    Seconds(0.5);
    EXPECT_LT(glm::distance(carried->GetTransform().Position(), placed->GetTransform().Position()),
              before * 0.5f)
        << "it glides a fraction of the rest of the way each frame";

    Seconds(1.0);  // 1.5 s carried
    EXPECT_FALSE(carried->ActiveSelf());
    EXPECT_TRUE(placed->ActiveSelf());
    EXPECT_EQ(Heard("Pick"), 1);
    EXPECT_FALSE(next->ActiveSelf());
    // The controls come back, the next step opens and the spot goes a second after the item is put
    // down, not together with it.
    Seconds(1.0);
    EXPECT_TRUE(joystick->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(engine.Find("Shelf"), nullptr);
    button->Click();  // the button outlives the spot; its handler is gone with it
    Steps(1);
}

TEST_F(CarryTest, PickTrayPicksWithTheCarryFlagsSwitchesItsListsAndPutsDownOnce) {
    hr::Button* button = PickButton();
    // Switched on by the test, since what matters here is the pick itself and not how the button
    // appears.
    button->GetGameObject().SetActive(true);
    hr::GameObject* counter = Spot("Counter");
    auto* pickUp = counter->AddComponent<game::PickTray>();
    pickUp->pickButn = button;
    // Chooses which carrying flag the animator gets: TwoHandsTray goes up and tray stays down.
    pickUp->TwoHands = true;
    pickUp->DelayOnOff = 1.0f;
    hr::GameObject* carried = Hidden("TrayCarried");
    hr::GameObject* inHands = Hidden("TrayInHands");
    hr::GameObject* menu = Hidden("Menu");
    hr::GameObject* onCounter = engine.CreateObject("TrayOnCounter");
    pickUp->Pickeditem = carried;
    pickUp->DropItem = inHands;
    pickUp->EnableObjects = {menu};
    pickUp->DisableObjects = {onCounter};
    Steps(1);
    WalkInto(counter);
    EXPECT_EQ(pickUp->Character.Get(), teacher);

    button->Click();
    button->Click();  // a second press while carrying changes nothing
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_TRUE(carried->ActiveSelf());
    EXPECT_TRUE(animator->GetBool("TwoHandsTray"));
    EXPECT_FALSE(animator->GetBool("tray"));
    // Just past the 1 s of DelayOnOff, when both lists switch and the carried tray gives way to
    // the one in her hands. The controls return a further second later, as the spot goes.
    Seconds(1.02);
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(onCounter->ActiveSelf());
    EXPECT_FALSE(carried->ActiveSelf());
    EXPECT_TRUE(inHands->ActiveSelf());
    Seconds(1.0);
    EXPECT_TRUE(joystick->ActiveSelf());
    EXPECT_EQ(engine.Find("Counter"), nullptr);

    // The putting-down step clears both carrying flags.
    hr::GameObject* table = Spot("Table", {6, 0, 0});
    // The same button now serves a second spot. The first has already been destroyed, so the press
    // below is the table's to answer.
    auto* putDown = table->AddComponent<game::PickTray>();
    putDown->pickButn = button;
    // TwoHandsTray was raised at the counter, so finding it down is the work of this step. The
    // flag tray was down before and must stay so.
    putDown->DropTray = true;
    putDown->Pickeditem = Hidden("TrayGoing");
    putDown->DropItem = Hidden("TrayOnTable");
    Steps(1);
    WalkInto(table);
    button->Click();
    EXPECT_FALSE(animator->GetBool("TwoHandsTray"));
    EXPECT_FALSE(animator->GetBool("tray"));
}

// One purchase and its result. A false level4 stands for Level9, and shown names the objects that
// must be active afterwards; those it leaves out must be hidden.
struct FoodCase {
    bool level4;
    int price;
    std::set<std::string> shown;
};

TEST_F(CarryTest, BuyTheFoodShowsTheFoodOfThePriceAndClosesTheMenuWithoutTouchingCoins) {
    // A price of 75 matches none of the three on the menu and falls back to one dish: the same
    // Pizza as 200 in Level4, and the same DoublePizza as 50 in Level9.
    const std::vector<FoodCase> cases = {
        {true, 50, {"ChezBurger", "Tray"}},
        {true, 100, {"ZingerBurger", "Tray"}},
        {true, 200, {"Pizza"}},
        {true, 75, {"Pizza"}},
        {false, 50, {"DoublePizza"}},
        {false, 100, {"DoubleChezBurger", "Tray"}},
        {false, 200, {"DoubleZingerBurger", "Tray"}},
        {false, 75, {"DoublePizza"}},
    };
    // The order matters: the menu's fields are filled from objects[0] to objects[6] by position,
    // so a name moved here would land in another field.
    const std::vector<std::string> foods = {"ChezBurger",         "ZingerBurger", "Pizza", "DoubleChezBurger",
                                            "DoubleZingerBurger", "DoublePizza",  "Tray"};
    for (const FoodCase& c : cases) {
        SCOPED_TRACE((c.level4 ? "Level4 " : "Level9 ") + std::to_string(c.price));
        // Both are left changed by the pass before, the canvas closed and the flag raised, so they
        // are reset to make each purchase show its own effect.
        popups->SetActive(true);
        animator->SetBool("Tray", false);
        hr::GameObject* panel = engine.CreateObject("FoodPanel");
        hr::GameObject* buttons = engine.CreateObject("Buttons", panel);
        auto* menu = buttons->AddComponent<game::BuyFood>();
        std::vector<hr::GameObject*> objects;
        for (const std::string& name : foods)
            objects.push_back(Hidden(name));
        menu->ChezBurger = objects[0];
        menu->ZingerBurger = objects[1];
        menu->Pizza = objects[2];
        menu->DoubleChezBurger = objects[3];
        menu->DoubleZingerBurger = objects[4];
        menu->DoublePizza = objects[5];
        menu->Tray = objects[6];
        menu->Level4 = c.level4;
        menu->Level9 = !c.level4;

        // No frame runs between adding the menu and this call, so the purchase cannot rely on one
        // having passed.
        menu->BuyTheFood(c.price);
        // Checks all seven objects, not just the expected ones. For Level4 at 200 that means Pizza
        // alone, with the Tray object hidden although the animator's flag is up.
        for (hr::GameObject* o : objects)
            EXPECT_EQ(o->ActiveSelf(), c.shown.contains(o->Name())) << o->Name();
        EXPECT_TRUE(animator->GetBool("Tray")) << "she carries a tray even when the food comes without one";
        EXPECT_FALSE(popups->ActiveSelf());
        EXPECT_FALSE(panel->ActiveSelf());
        // ActiveSelf reads an object's own flag, so the menu has to switch off its own object as
        // well as the panel above it.
        EXPECT_FALSE(buttons->ActiveSelf());
        // Destroyed at once, so the next pass does not meet a second object of the same name.
        engine.DestroyImmediate(panel);
        for (hr::GameObject* o : objects)
            engine.DestroyImmediate(o);
    }
}

TEST_F(CarryTest, KitchenTaskGivesTheControlsBackLateUnlessTheDialogueDoes) {
    for (bool dialogue : {false, true}) {
        SCOPED_TRACE(dialogue ? "with dialogue" : "without dialogue");
        hr::GameObject* stove = Spot("Stove");
        auto* task = stove->AddComponent<game::KitchenTask>();
        hr::GameObject* pan = Hidden("Pan");
        hr::GameObject* plate = Hidden("Plate");
        hr::GameObject* recipe = engine.CreateObject("Recipe");
        task->EnableObjects = {pan};
        task->LateEnableObjects = {plate};
        task->LateDisableObject = {recipe};
        // Both delays count from the moment she walks in: the pan comes at 1 s, the plate at 3 s.
        // If the second began after the first, the plate would come at 4 s and the check just past
        // 3 s would fail.
        task->waitTime = 1.0f;
        task->LateWaitTime = 3.0f;
        task->TaskAnim = "Cooking";
        task->Dialogue = dialogue;
        task->CamMoveRight = true;
        joystick->SetActive(true);
        Steps(1);

        WalkInto(stove);
        EXPECT_FALSE(joystick->ActiveSelf());
        EXPECT_EQ(animator->CurrentState(), "Cooking");
        EXPECT_TRUE(animator->applyRootMotion);
        EXPECT_TRUE(swingRight->Enabled());
        EXPECT_EQ(swingRight->chat, dialogue) << "the swing holds for the dialogue";
        Seconds(1.02);
        EXPECT_TRUE(pan->ActiveSelf());
        EXPECT_FALSE(plate->ActiveSelf());
        Seconds(2.0);
        EXPECT_TRUE(plate->ActiveSelf());
        EXPECT_FALSE(recipe->ActiveSelf());
        EXPECT_FALSE(animator->applyRootMotion);
        // At the late step the task gives the joystick back by itself, but with a dialogue it
        // leaves that undone.
        EXPECT_EQ(joystick->ActiveSelf(), !dialogue);
        EXPECT_NE(engine.Find("Stove"), nullptr) << "the spot keeps its trigger";
        WalkOut();
        engine.DestroyImmediate(stove);
        // The swing belongs to the fixture and outlives the stove. Left on, it would satisfy the
        // next pass's check before the task had done anything.
        swingRight->SetEnabled(false);
        swingRight->chat = false;
    }
}

TEST_F(CarryTest, AKitchenTaskOnTheRoadBrakesTheCarForTwoSecondsAndKeepsItsControlsOff) {
    // Parked well clear of the stop, so the entry happens when the test moves the car. The 1 m of
    // height matches the centre of the volume.
    hr::GameObject* car = Car(kAway + glm::vec3(10, 1, 0));
    hr::GameObject* stop = Spot("Stop", {10, 0, 0});
    auto* task = stop->AddComponent<game::KitchenTask>();
    task->OnCar = true;
    task->waitTime = 0.5f;
    task->LateWaitTime = 0.5f;
    Steps(1);
    car->GetTransform().SetPosition({10, 1, 0});
    Steps(1);
    Seconds(0.5);
    // The braking is done through the body's drag, from 0.05 up to 6. Both task delays are 0.5 s
    // here, yet the old value returns only with the two seconds of braking that follow.
    EXPECT_FLOAT_EQ(body->drag, 6.0f);
    EXPECT_FALSE(controls->Enabled());
    Seconds(2.0);
    EXPECT_FLOAT_EQ(body->drag, 0.05f);
    EXPECT_FALSE(controls->Enabled()) << "the controls stay off";
}

TEST_F(CarryTest, PickKidsBrakesFadesAndDrivesOnAfterThreeSecondsOnce) {
    hr::GameObject* car = Car(kAway + glm::vec3(10, 1, 0));
    hr::GameObject* pickUp = Spot("PickUp", {10, 0, 0});
    auto* kids = pickUp->AddComponent<game::PickKids>();
    hr::GameObject* next = Hidden("HomeDrive");
    kids->Next = next;
    Steps(1);
    car->GetTransform().SetPosition({10, 1, 0});
    Steps(1);
    // Braked in the very frame of entry. From there the fade is up by 2 s, and at 3 s the drag,
    // the controls and the next step all come back together.
    EXPECT_FLOAT_EQ(body->drag, 5.0f);
    EXPECT_FALSE(controls->Enabled());
    Seconds(2.0);
    EXPECT_TRUE(popups->ActiveSelf()) << "the fade while the children get in";
    EXPECT_FALSE(next->ActiveSelf());
    Seconds(1.0);
    EXPECT_FLOAT_EQ(body->drag, 0.05f);
    EXPECT_TRUE(controls->Enabled());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(engine.Find("PickUp"), nullptr);
}

TEST_F(CarryTest, DropSchoolSlowsTheCarThatDroveInForASecond) {
    hr::GameObject* car = Car(kAway + glm::vec3(10, 1, 0));
    hr::GameObject* gate = Spot("SchoolStop", {10, 0, 0});
    auto* drop = gate->AddComponent<game::DropSchool>();
    hr::GameObject* next = Hidden("SchoolGate");
    drop->nextParticle = next;
    Steps(1);
    EXPECT_EQ(drop->GM.Get(), gm);
    WalkInto(gate);  // the teacher on foot has no body to brake: she is only noted
    EXPECT_TRUE(hr::Log::Contains("no rigid body"));
    WalkOut();
    engine.DestroyImmediate(gate);

    // A fresh stop for the car, so that its entry is judged apart from the teacher's.
    gate = Spot("SchoolStop", {10, 0, 0});
    drop = gate->AddComponent<game::DropSchool>();
    drop->nextParticle = next;
    Steps(1);
    car->GetTransform().SetPosition({10, 1, 0});
    Steps(1);
    EXPECT_EQ(drop->temp.Get(), car);
    EXPECT_FLOAT_EQ(body->drag, 5.0f);
    // A single second here, against three for picking the children up, and then the stop removes
    // itself.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(body->drag, 0.05f);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(engine.Find("SchoolStop"), nullptr);
}

}  // namespace
