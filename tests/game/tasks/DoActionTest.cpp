// Action points: walking in, the shared action button, the presentation steps, each task's routine and
// moving the chain on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/hud/IndicatorTarget.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/SavedData.h"
#include "game/level/GameManager.h"
#include "game/level/TimeManager.h"
#include "game/player/MainCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/player/rotator.h"
#include "game/presentation/CameraMoveLeft.h"
#include "game/presentation/CameraMoveRight.h"
#include "game/presentation/ChairBack.h"
#include "game/presentation/Fader.h"
#include "game/presentation/SpriteFade.h"
#include "game/tasks/DoAction.h"
#include "game/tasks/DoorTrigger.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace {

using game::DoAction;
using game::TaskType;

using taskstest::kAway;

// The teacher's bare level, with action points to walk into.
class ActionPointTest : public taskstest::TeacherTest {
protected:
    // The base SetUp has to run first, because gm is dereferenced on the very next line. From then
    // on each levelCompleted raised in the test adds one to completions.
    void SetUp() override {
        TeacherTest::SetUp();
        gm->levelCompleted.Add([this] { ++completions; });
    }
    // The 2 x 2 x 2 volume is centred one unit above `at`, so a point at floor level spans y 0 to
    // 2 and one unit to each side. The listener copies the name since it outlives this call.
    // Counts are kept per name, so two points with the same name in one test would share a
    // counter.
    DoAction* Point(const std::string& name, TaskType task, glm::vec3 at = {0, 0, 0}) {
        hr::GameObject* o = Volume(name, at + glm::vec3(0, 1, 0), {2, 2, 2});
        auto* point = o->AddComponent<DoAction>();
        point->task = task;
        point->OnEnd.AddListener([this, name] { ++ended[name]; });
        return point;
    }
    // The teacher is teleported and then gets a single frame, so nothing between the two places is
    // touched. That frame is also when volumes notice the entry or exit, so times measured after
    // this call start at the entry.
    void WalkTo(glm::vec3 at) {
        teacher->GetTransform().SetPosition(at);
        Steps(1);
    }
    // Takes off the unit of height that Point added: for a point made at {6, 0, 0} the volume sits
    // at {6, 1, 0} and the teacher is put back at {6, 0, 0}.
    void WalkInto(const DoAction* point) { WalkTo(point->GetTransform().Position() - glm::vec3(0, 1, 0)); }
    void WalkOut() { WalkTo(kAway); }
    // Must be assigned to a point's actionButton before the player walks in. The Image is there
    // for the action sprite, and the hint has to stay the first child, because the shared button
    // test reads it through Child(0).
    hr::Button* ActionButton() {
        hr::GameObject* o = Hidden("ActionButton");
        o->AddComponent<hr::Image>();
        Hidden("Hint", o);
        return o->AddComponent<hr::Button>();
    }

    std::map<std::string, int> ended;  // OnEnd raised, per point
    int completions = 0;
};

// With no actionButton set, entering the volume is itself the action, so all the effects are
// checked after the one frame that WalkInto runs.
TEST_F(ActionPointTest, WithoutAButtonWalkingInActsAtOnceAndOnlyOnce) {
    DoAction* sink = Point("Sink", TaskType::none);
    hr::GameObject* marker = engine.CreateObject("Marker", &sink->GetGameObject());
    auto* indicator = sink->GetGameObject().AddComponent<hr::IndicatorTarget>();
    hr::GameObject* tap = Hidden("Tap");
    hr::GameObject* towel = engine.CreateObject("Towel");
    sink->itemsToEnable = {tap};
    sink->itemsToDisable = {towel};

    // The cat stands at the very centre of the sink's volume, so its tag is what keeps the count
    // at 0, not its position.
    Mover("Cat", "Untagged", {0, 1, 0});
    Steps(1);
    EXPECT_EQ(ended["Sink"], 0) << "only the player counts";

    WalkInto(sink);
    EXPECT_EQ(ended["Sink"], 1);
    EXPECT_EQ(sink->player.Get(), teacher);
    EXPECT_FALSE(joystick->ActiveSelf());
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FALSE(indicator->Enabled());
    EXPECT_TRUE(tap->ActiveSelf());
    EXPECT_FALSE(towel->ActiveSelf());

    // The teacher really leaves before coming back, so a second entry does take place. The count
    // staying at 1 therefore shows that the point is used up, not that no entry was noticed.
    WalkOut();
    WalkInto(sink);
    Steps(5);
    EXPECT_EQ(ended["Sink"], 1) << "an action point acts once";
    EXPECT_NE(engine.Find("Sink"), nullptr) << "the chain waits for AfterTask";
}

// Two points take turns with one button. A point has to put its own sprite and handler on it at
// entry and take them back at exit, or a click would reach a point the player has already left.
TEST_F(ActionPointTest, ASharedButtonActsOncePerClickForThePointThePlayerStandsIn) {
    hr::Button* button = ActionButton();
    auto& assets = hr::AssetDatabase::Of(engine);
    DoAction* sink = Point("Sink", TaskType::none, {0, 0, 0});
    DoAction* stove = Point("Stove", TaskType::none, {6, 0, 0});
    for (DoAction* p : {sink, stove})
        p->actionButton = button;
    sink->actionSprite = assets.AddSprite("WashIcon");
    stove->actionSprite = assets.AddSprite("CookIcon");
    stove->Tutorial = true;
    // Dereferences the sprite, so it may be called only once a point has put one on the button.
    auto shownSprite = [&] { return button->GetComponent<hr::Image>()->sprite->name; };

    // These visits end without a click. They must neither use the sink up nor leave a handler
    // behind, which the click on the sink at the end of the test relies on.
    for (int visit = 0; visit < 3; ++visit) {
        WalkInto(sink);
        EXPECT_TRUE(button->GetGameObject().ActiveSelf());
        EXPECT_EQ(shownSprite(), "WashIcon");
        WalkOut();
        EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    }
    // Both the exit from the sink and the entry into the stove fall within one frame here. The
    // button has to end up with the stove, and the exit must not hide it.
    WalkInto(sink);
    WalkInto(stove);  // straight from one volume into the other
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(shownSprite(), "CookIcon");
    EXPECT_TRUE(button->GetGameObject().Child(0)->ActiveSelf()) << "the tutorial hint";
    button->Click();
    EXPECT_EQ(ended["Stove"], 1);
    EXPECT_EQ(ended["Sink"], 0);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());

    // The sink was visited four times but not clicked, so it can still act now, while the stove
    // that was used stays at 1.
    WalkInto(sink);
    button->Click();
    EXPECT_EQ(ended["Sink"], 1) << "three visits, one handler";
    EXPECT_EQ(ended["Stove"], 1);
}

TEST_F(ActionPointTest, OfOverlappingPointsTheOneEnteredLastTakesTheButton) {
    hr::Button* button = ActionButton();
    DoAction* left = Point("Left", TaskType::none, {0, 0, 0});
    DoAction* right = Point("Right", TaskType::none, {1.5f, 0, 0});
    left->actionButton = right->actionButton = button;
    WalkTo({-0.5f, 0, 0});
    WalkTo({0.7f, 0, 0});  // now in both
    WalkTo({2.0f, 0, 0});  // out of the left one only
    EXPECT_TRUE(button->GetGameObject().ActiveSelf()) << "leaving a point that no longer offers it";
    button->Click();
    EXPECT_EQ(ended["Right"], 1);
    EXPECT_EQ(ended["Left"], 0);
}

TEST_F(ActionPointTest, PresentationTakesTheCameraPosesThePlayerAndPlaysTheAnimationBeforeTheTask) {
    // The centre at -0.5 with a height of 1 puts the top face at y = 0, the height of the spot the
    // teacher is moved to.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* move = teacher->AddComponent<game::PlayerMove>();
    Sounds();
    DoAction* basin = Point("Basin", TaskType::washHands);
    hr::GameObject* view = engine.CreateObject("View");
    view->GetTransform().SetPosition({3, 2, 1});
    view->GetTransform().SetEulerAngles({10, 200, 0});
    basin->cameraPosition = view;
    hr::GameObject* spot = engine.CreateObject("Spot");
    spot->GetTransform().SetPosition({0.5f, 0, 0.2f});
    spot->GetTransform().SetEulerAngles({0, 90, 0});
    basin->PositionSeter = spot;
    basin->positionset = true;
    basin->rotationset = true;
    basin->actionSound = hr::AssetDatabase::Of(engine).FindClip("Pick");
    basin->actionAnimation = "Player_Wash";
    basin->animationWait = 2.0f;

    // Camera, position, heading, sound and animation are all in place after the entry frame. Only
    // the task itself is held back by animationWait.
    WalkInto(basin);
    EXPECT_FALSE(follow->Enabled());
    EXPECT_NEAR(glm::distance(camera->GetTransform().Position(), glm::vec3(3, 2, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(teacher->GetTransform().Position(), glm::vec3(0.5f, 0, 0.2f)), 0.0f, 0.05f);
    EXPECT_NEAR(teacher->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(move->Enabled());
    EXPECT_EQ(Heard("Pick"), 1);
    EXPECT_EQ(animator->CurrentState(), "Player_Wash");
    // A frame here is 0.02 s, so 99 frames are 1.98 s and the next one completes the 2 s of
    // animationWait.
    Steps(99);
    EXPECT_FALSE(animator->GetBool("washhand"));
    Steps(1);
    EXPECT_TRUE(animator->GetBool("washhand")) << "the task starts 2 s after the animation";
    // Counted from the start of the task, the washing flag is down again by 4 s and OnEnd has been
    // raised by 4 + 3 = 7 s, the same 7 s that the table of tasks gives for washing hands.
    Seconds(4);
    EXPECT_FALSE(animator->GetBool("washhand"));
    Seconds(3);
    EXPECT_EQ(ended["Basin"], 1);
}

// The player never walks in: the call alone runs the task. A true result from InvokeOperation says
// just that the operation was called, as the unknown number 99 also returns true. What tells the
// two calls apart is the log line and OnEnd staying at 0.
TEST_F(ActionPointTest, ASceneCallNamesTheTaskByNumberAndAnUnknownOneIsReported) {
    DoAction* spot = Point("Spot", TaskType::none);
    hr::GameObject* light = Hidden("Light");
    spot->itemsToEnable = {light};
    EXPECT_TRUE(hr::InvokeOperation(spot->GetGameObject(), "DoAction", "ExecuteTask", 99));
    EXPECT_TRUE(hr::Log::Contains("DoAction has no task 99"));
    EXPECT_EQ(ended["Spot"], 0);
    EXPECT_TRUE(hr::InvokeOperation(spot->GetGameObject(), "DoAction", "ExecuteTask", 0));
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_EQ(ended["Spot"], 1);
}

TEST_F(ActionPointTest, HidingThePlayerLeavesItsLastChildAlone) {
    std::vector<hr::SkinnedMeshRenderer*> meshes;
    // The order of creation matters: Shadow is added last and so becomes the last child, the one
    // that hiding and showing both skip.
    for (const char* part : {"Body", "Hair", "Shadow"})
        meshes.push_back(engine.CreateObject(part, teacher)->AddComponent<hr::SkinnedMeshRenderer>());
    DoAction* shower = Point("Shower", TaskType::none);
    shower->playerHide = true;
    shower->playerShow = true;
    WalkInto(shower);
    EXPECT_FALSE(meshes[0]->Enabled());
    EXPECT_FALSE(meshes[1]->Enabled());
    EXPECT_TRUE(meshes[2]->Enabled());
    // Switched off by hand first. If it were left on, a show that wrongly reached the last child
    // would change nothing and go unnoticed.
    meshes[2]->SetEnabled(false);
    shower->AfterTask();
    EXPECT_TRUE(meshes[0]->Enabled());
    EXPECT_TRUE(meshes[1]->Enabled());
    EXPECT_FALSE(meshes[2]->Enabled()) << "the last child is never touched";
}

// Each task raises OnEnd after its own steps.
struct TaskCase {
    // Also the name of the point's object and its key in `ended`, so it has to differ between
    // cases; a repeated name would start with a count of 1.
    const char* name;
    TaskType task;
    double endsAt;                            // seconds after the player walks in
    // May be null, as in the first case; the loop tests for that before calling it.
    std::function<void(DoAction&)> setUp;     // the task's settings
    std::function<void(DoAction&)> afterEnd;  // what it leaves behind
};

// The cases run one after another in a single scene with the same teacher, so each has to leave
// the teacher and the origin as the next one needs them. They are ordered in a plain array and
// none depends on the result of another.
TEST_F(ActionPointTest, EachTaskEndsAfterItsSteps) {
    // Looks an object up by name and dereferences it, so the name has to exist and be unique in
    // the test. "Hatch" is created by two cases, which is why those read the hatch through
    // p.WashDoorAnimator instead.
    auto shown = [this](const char* name) { return engine.Find(name)->ActiveSelf(); };
    const TaskCase cases[] = {
        {"wash hands", TaskType::washHands, 7.0, nullptr,
         [&](DoAction&) { EXPECT_FALSE(animator->GetBool("washhand")); }},
        {"coffee", TaskType::coffee, 4.0,
         [&](DoAction& p) {
             p.coffee = Hidden("Steam");
             p.coffeeMesh = Hidden("Cup");
         },
         [&](DoAction&) {
             EXPECT_FALSE(shown("Steam"));
             EXPECT_TRUE(shown("Cup")) << "the cup stays";
         }},
        {"a family member dressing", TaskType::dressChange, 2.0,
         [&](DoAction& p) {
             // With dadDress this case needs no game::Player on the teacher and no outfit lists,
             // unlike the formal dress test further down.
             p.dadDress = true;
             p.dressParticle = Hidden("Sparkles");
         },
         [&](DoAction&) { EXPECT_FALSE(shown("Sparkles")); }},
        {"shower", TaskType::shower, 4.0, [&](DoAction& p) { p.showerParticle = Hidden("Spray"); },
         [&](DoAction&) { EXPECT_FALSE(shown("Spray")); }},
        {"cat food without a box", TaskType::catFood, 0.6,
         [&](DoAction& p) {
             // With this flag the pouring fields catFood, catFoodBox and catFoodBowl can stay
             // unset. The task is then over after 0.6 s, and the bowl appears through
             // itemsToEnable.
             p.NotcatFoodBox = true;
             p.itemsToEnable = {Hidden("Bowl")};
         },
         [&](DoAction&) { EXPECT_TRUE(shown("Bowl")); }},
        {"open the washing machine", TaskType::CleanDreess, 1.0,
         [&](DoAction& p) {
             p.WashDoorAnimator = engine.CreateObject("Hatch")->AddComponent<hr::Animator>();
         },
         [&](DoAction& p) {
             EXPECT_TRUE(p.WashDoorAnimator->GetBool("Open"));
             EXPECT_FALSE(p.WashDoorAnimator->GetBool("Close"));
             // Walking in hid the joystick and this task leaves it hidden, in contrast to starting
             // the machine in the next case.
             EXPECT_FALSE(joystick->ActiveSelf());
         }},
        {"start the washing machine", TaskType::WashingMachineOn, 0.5,
         [&](DoAction& p) {
             p.WashDoorAnimator = engine.CreateObject("Hatch")->AddComponent<hr::Animator>();
             p.BubblesParticles = Hidden("Bubbles");
             auto* drum = engine.CreateObject("Drum")->AddComponent<game::rotator>();
             // The drum starts switched off, so finding it enabled at the end can only come from
             // the task.
             drum->SetEnabled(false);
             p.DreesRoter = drum;
         },
         [&](DoAction& p) {
             EXPECT_TRUE(p.WashDoorAnimator->GetBool("Close"));
             EXPECT_FALSE(p.WashDoorAnimator->GetBool("Open"));
             EXPECT_TRUE(shown("Bubbles"));
             EXPECT_TRUE(p.DreesRoter->Enabled());
             EXPECT_TRUE(joystick->ActiveSelf()) << "this task gives the joystick back";
         }},
        {"sit", TaskType::sit, 2.0,
         [&](DoAction& p) {
             hr::GameObject* seat = engine.CreateObject("Seat");
             seat->GetTransform().SetPosition({2, 0.4f, 3});
             p.sittingPosition = seat;
             // With colliderOff the teacher's controller is switched off on the seat. The check on
             // the position is accordingly tight, 1e-5, even though the seat is 0.4 above the
             // floor level.
             p.colliderOff = true;
         },
         [&](DoAction&) {
             EXPECT_NEAR(glm::distance(teacher->GetTransform().Position(), glm::vec3(2, 0.4f, 3)), 0.0f,
                         1e-5f);
             auto* body = teacher->GetComponent<hr::CharacterController>();
             EXPECT_FALSE(body->Enabled());
             // The teacher is shared by all the cases, so the controller goes back on before the
             // loop walks the teacher out of the volume.
             body->SetEnabled(true);
         }},
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        DoAction* point = Point(c.name, c.task);
        if (c.setUp) c.setUp(*point);
        WalkInto(point);
        // Stops one frame short of the end and then takes that frame, which pins the end to a
        // single frame. For washing hands that is 6.98 s with a count of 0 and 7.00 s with a count
        // of 1.
        Seconds(c.endsAt - dt);
        EXPECT_EQ(ended[c.name], 0);
        Steps(1);
        EXPECT_EQ(ended[c.name], 1);
        if (c.afterEnd) c.afterEnd(*point);
        // Every case puts its point at the origin and AfterTask is never called, so the used point
        // would still be standing there. It is destroyed before the teacher leaves, and leaving
        // makes the next WalkInto a fresh entry.
        engine.DestroyImmediate(&point->GetGameObject());
        WalkOut();
    }
}

TEST_F(ActionPointTest, CleaningLastsAsLongAsItsAnimationWhileTheDirtFades) {
    // Gives the animator a state of known length. The task is not told a duration, so the 2.5 s at
    // which it ends (2.48 s plus one frame of 0.02 s) must come from this entry.
    animator->states = {{"Player_Clean", 2.5f}};
    DoAction* floor = Point("Floor", TaskType::Clean);
    floor->CleanAnimation = "Player_Clean";
    floor->Dustparticles = Hidden("Dust");
    hr::GameObject* dirt = engine.CreateObject("Dirt");
    dirt->AddComponent<hr::SpriteRenderer>();
    auto* fade = dirt->AddComponent<game::SpriteFade>();
    // Off to begin with, so that finding it enabled after the entry shows the task started the
    // fade.
    fade->SetEnabled(false);
    floor->SpriteFade = fade;
    WalkInto(floor);
    EXPECT_EQ(animator->CurrentState(), "Player_Clean");
    EXPECT_TRUE(floor->Dustparticles->ActiveSelf());
    EXPECT_TRUE(fade->Enabled());
    EXPECT_FALSE(joystick->ActiveSelf());
    Seconds(2.48);
    EXPECT_EQ(ended["Floor"], 0);
    Steps(1);
    EXPECT_EQ(ended["Floor"], 1);
    EXPECT_FALSE(floor->Dustparticles->ActiveSelf());
    EXPECT_TRUE(joystick->ActiveSelf()) << "cleaning gives the joystick back itself";
}

// The pick has no gesture flag and so moves the item at once, for 0.1 s. Half a second more gives
// 0.6 s, which lies between the checks at 0.56 s and 0.66 s. OnEnd falls in the same window as the
// swing going off.
TEST_F(ActionPointTest, ASwingTakesTheCameraDuringAPickAndIsSwitchedOffHalfASecondAfterIt) {
    auto* left = camera->AddComponent<game::CameraMoveLeft>();
    auto* right = camera->AddComponent<game::CameraMoveRight>();
    left->SetEnabled(false);
    right->SetEnabled(false);
    DoAction* shelf = Point("Shelf", TaskType::item_PickDrop);
    shelf->cameraLeft = true;
    shelf->item = engine.CreateObject("Book");
    shelf->itemDestination = engine.CreateObject("Hand", teacher);
    shelf->itemWait = 0.1f;
    WalkInto(shelf);
    EXPECT_FALSE(follow->Enabled());
    EXPECT_TRUE(left->Enabled());
    EXPECT_FALSE(right->Enabled());
    Seconds(0.56);
    EXPECT_TRUE(left->Enabled());
    EXPECT_EQ(ended["Shelf"], 0);
    Seconds(0.1);
    EXPECT_FALSE(left->Enabled());
    EXPECT_EQ(ended["Shelf"], 1);
}

// Sitting without a chair ends after 2 s in the table above. The slide puts 1 s in front of it, so
// OnEnd is due at 3 s: not yet at 2.98 s, but one frame later.
TEST_F(ActionPointTest, SittingOnAChairSlidesItAsideForASecondFirst) {
    hr::GameObject* chair = engine.CreateObject("Chair");
    auto* slide = chair->AddComponent<game::ChairBack>();
    slide->SetEnabled(false);
    slide->speed = 0.5f;
    DoAction* desk = Point("Desk", TaskType::sit);
    desk->chair = chair;
    desk->sittingPosition = engine.CreateObject("Seat");
    WalkInto(desk);
    EXPECT_TRUE(slide->Enabled());
    Seconds(2.98);
    EXPECT_EQ(ended["Desk"], 0);
    Steps(1);
    EXPECT_EQ(ended["Desk"], 1);
}

// No chair is set, so there is no slide in front and the half second counts from the entry: 0.48 s
// is still silent and the frame that reaches 0.5 s fires.
TEST_F(ActionPointTest, SittingFiresTheTriggerHalfASecondAfterTakingTheSeat) {
    DoAction* desk = Point("Desk", TaskType::sit);
    desk->sittingPosition = engine.CreateObject("Seat");
    WalkInto(desk);
    Seconds(0.48);
    EXPECT_TRUE(animator->FiredTriggers().empty());
    Steps(1);
    EXPECT_EQ(animator->FiredTriggers(), std::vector<std::string>{"Sit"});
}

TEST_F(ActionPointTest, TheFormalDressGoesOnFromTheCatalogueInTheDarkOfTheFade) {
    hr::GameObject* canvas = Hidden("PopupCanvas");
    gm->PopupCanvas = canvas;
    hr::GameObject* overlay = engine.CreateObject("Fader", canvas);
    auto* fader = overlay->AddComponent<game::Fader>();
    fader->image = overlay->AddComponent<hr::Image>();
    auto& assets = hr::AssetDatabase::Of(engine);
    // One material is shared by the informal and both formal outfits, so its _MainTex tells which
    // outfit was put on last. It stays null until something is put on.
    hr::Material* dress = assets.AddMaterial("Dress");
    auto* avatar = teacher->AddComponent<game::Player>();
    avatar->playerName = "Teacher";
    avatar->informals = {{dress, assets.AddTexture("Jeans"), {1, 1, 1, 1}, 0}};
    avatar->formals = {{dress, assets.AddTexture("Suit"), {1, 1, 1, 1}, 0},
                       {dress, assets.AddTexture("Gown"), {1, 1, 1, 1}, 0}};

    DoAction* wardrobe = Point("Wardrobe", TaskType::dressChange);
    // Outfits are counted from 0: number 1 is the second entry of formals, the gown. Taking the
    // wrong entry would show up as "Suit", and taking the wrong list as "Jeans".
    wardrobe->dressNumber = 1;
    WalkInto(wardrobe);
    // After 1 s the canvas is up but the material still has no texture, so the change has not
    // happened before the fade. It falls within the second that follows, and OnEnd has been raised
    // by its end.
    Seconds(1.0);
    EXPECT_TRUE(canvas->ActiveSelf()) << "the fade starts after 1 s";
    EXPECT_EQ(dress->GetTexture("_MainTex"), nullptr);
    Seconds(1.0);
    EXPECT_EQ(ended["Wardrobe"], 1);
    EXPECT_EQ(game::SavedData::Formal(), 1);
    EXPECT_EQ(avatar->EquippedFormal(), 1);
    ASSERT_NE(dress->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(dress->GetTexture("_MainTex")->name, "Gown");
}

// The whole run lasts 2.24 s: five pieces 0.3 s apart (1.5 s), 0.24 s until they freeze, and 0.5 s
// until the full bowl replaces the box and the loose food.
TEST_F(ActionPointTest, CatFoodPoursPieceByPieceThenFreezesAndFillsTheBowl) {
    DoAction* corner = Point("CatCorner", TaskType::catFood);
    hr::GameObject* food = engine.CreateObject("Food");
    std::vector<hr::GameObject*> pieces;
    for (int i = 0; i < 5; ++i) {
        hr::GameObject* piece = Hidden("Piece", food);
        // Neighbours are 0.1 apart with a radius of 0.05, so they touch without overlapping when
        // they appear. At z = 4 they are well outside the corner's own volume, which ends at z =
        // 1.
        piece->GetTransform().SetPosition({0.1f * i, 1, 4});
        piece->AddComponent<hr::SphereCollider>()->radius = 0.05f;
        piece->AddComponent<hr::Rigidbody>();
        pieces.push_back(piece);
    }
    corner->catFood = food;
    corner->catFoodBox = engine.CreateObject("Box");
    corner->catFoodBowl = Hidden("FullBowl");
    WalkInto(corner);
    // Each round is 0.28 + 0.02 = 0.3 s, so piece i must still be hidden just before 0.3 * (i + 1)
    // s and be shown at that time.
    for (int i = 0; i < 5; ++i) {
        Seconds(0.28);
        EXPECT_FALSE(pieces[i]->ActiveSelf()) << "piece " << i;
        Seconds(0.02);
        EXPECT_TRUE(pieces[i]->ActiveSelf()) << "piece " << i << " at " << 0.3 * (i + 1) << " s";
    }
    EXPECT_LT(pieces[0]->GetTransform().Position().y, 1.0f) << "the pieces fall";
    // The last piece has been out for 0.22 s and is still moving freely. One frame later all of
    // them have to be kinematic, including those that have been falling since 0.3 s.
    Seconds(0.22);
    EXPECT_FALSE(pieces[4]->GetComponent<hr::Rigidbody>()->isKinematic);
    Seconds(0.02);
    for (hr::GameObject* piece : pieces)
        EXPECT_TRUE(piece->GetComponent<hr::Rigidbody>()->isKinematic);
    EXPECT_FALSE(corner->catFoodBowl->ActiveSelf());
    Seconds(0.5);
    EXPECT_TRUE(corner->catFoodBowl->ActiveSelf());
    EXPECT_FALSE(corner->catFoodBox->ActiveSelf());
    EXPECT_FALSE(food->ActiveSelf());
    EXPECT_EQ(ended["CatCorner"], 1);
}

// The 14.5 s are made up of 2 s before the countdown appears, 10 s of countdown, 0.5 s until the
// oven is shown again, and 2 s more until OnEnd.
TEST_F(ActionPointTest, TheTimerWithABakerTakesFourteenAndAHalfSeconds) {
    DoAction* kitchen = Point("Kitchen", TaskType::timer);
    hr::GameObject* leaf = engine.CreateObject("OvenLeaf");
    auto* door = leaf->AddComponent<game::Door>();
    hr::GameObject* oven = Volume("Oven", {10, 1, 0}, {1, 1, 1});
    // The kitchen is given the oven object alone. The leaf it has to shut is reached through the
    // door trigger on that object, so the trigger's Door must be set.
    oven->AddComponent<game::DoorTrigger>()->Door = door;
    // Opened by hand, since the later check that the door is shut would mean nothing for a door
    // that had never been open.
    door->Open({1, 0, 0});
    auto* countdown = Hidden("Countdown")->AddComponent<game::TimeManager>();
    kitchen->timer = countdown;
    kitchen->timerTime = 10;
    kitchen->baker = oven;
    kitchen->bakerOpen = true;

    WalkInto(kitchen);
    EXPECT_FALSE(oven->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(door->IsOpen()) << "the oven is shut a second after it is hidden";
    Seconds(0.98);
    EXPECT_FALSE(countdown->GetGameObject().ActiveSelf());
    Steps(1);
    EXPECT_TRUE(countdown->GetGameObject().ActiveSelf());
    EXPECT_EQ(countdown->Duration(), 10);
    Seconds(10.5);
    EXPECT_TRUE(oven->ActiveSelf());
    // 2 s and 10.5 s have passed at this point. With 1.98 s the clock stands at 14.48 s, and the
    // one frame after that reaches 14.5 s.
    Seconds(1.98);
    EXPECT_EQ(ended["Kitchen"], 0);
    Steps(1);
    EXPECT_EQ(ended["Kitchen"], 1);
    EXPECT_FALSE(countdown->GetGameObject().ActiveSelf()) << "the countdown hides itself when it ends";
}

// AfterTask has two outcomes depending on nextCheckpoint. Unset, the level is completed within the
// call itself; set, the next object is activated on the following frame and levelCompleted is not
// raised.
TEST_F(ActionPointTest, AfterTaskCompletesTheLastLinkAtOnceOrActivatesTheNextOneAFrameLater) {
    DoAction* last = Point("Last", TaskType::none);
    WalkInto(last);
    // No frame runs between this call and the check on completions. The point itself is removed
    // only with the step after it.
    last->AfterTask();
    EXPECT_EQ(completions, 1) << "in the same frame";
    EXPECT_TRUE(joystick->ActiveSelf());
    Steps(1);
    EXPECT_EQ(engine.Find("Last"), nullptr);

    hr::GameObject* next = Hidden("Next");
    DoAction* link = Point("Link", TaskType::none, {5, 0, 0});
    link->nextCheckpoint = next;
    link->joyStickoff = true;
    WalkInto(link);
    link->AfterTask();
    EXPECT_FALSE(next->ActiveSelf());
    Steps(1);
    EXPECT_TRUE(next->ActiveSelf());
    // Still the 1 from the last link above: handing over to a next checkpoint does not complete
    // the level.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(joystick->ActiveSelf()) << "joyStickoff keeps the controls hidden";
    Steps(1);
    EXPECT_EQ(engine.Find("Link"), nullptr);
}

TEST_F(ActionPointTest, ACameraGlideTurnsThePlayerToTheSetHeadingAndGivesTheJoystickBackAfterIt) {
    hr::GameObject* home = engine.CreateObject("CameraHome");
    follow->Pos = home;
    DoAction* desk = Point("Desk", TaskType::none);
    desk->nextCheckpoint = Hidden("Next");
    hr::GameObject* heading = engine.CreateObject("Heading");
    // Only the heading is meant to reach the player: the yaw of -90 reads back as 270, while the
    // pitch of 20 and the roll of 5 must not show up.
    heading->GetTransform().SetEulerAngles({20, -90, 5});
    desk->rotationSet = heading;
    desk->needCameralerp = true;
    WalkInto(desk);
    desk->AfterTask();
    Steps(1);  // the next link comes a frame later, and the rest with it
    glm::vec3 euler = hr::EulerFromQuat(teacher->GetTransform().Rotation());
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f);
    // Wrapping around 180 makes an angle just below a full turn count as a small negative one:
    // 359.9995 becomes -0.0005 and passes, where a plain comparison with 0 would fail.
    EXPECT_NEAR(hr::NormalizeDegrees(euler.x + 180) - 180, 0.0f, 1e-3f);
    EXPECT_NEAR(hr::NormalizeDegrees(euler.z + 180) - 180, 0.0f, 1e-3f);
    EXPECT_FALSE(follow->PositionSet);
    EXPECT_FALSE(joystick->ActiveSelf());
    // PositionSet is cleared when the glide begins and is back within 0.3 s. The joystick comes
    // later, within 0.8 s of the glide's start, so the player has no controls while the camera is
    // still moving.
    Seconds(0.3);
    EXPECT_TRUE(follow->PositionSet);
    Seconds(0.5);
    EXPECT_TRUE(joystick->ActiveSelf());
}

// --- picking up and putting down -----------------------------------------------------------------------

// A table with a cup on it, whose task carries the cup into the teacher's right hand.
class PickDropTest : public ActionPointTest {
protected:
    // The hand is a child of the teacher and moves along on every walk, so distances to it are to
    // be measured after WalkInto. The base SetUp must run first, as it provides the teacher.
    void SetUp() override {
        ActionPointTest::SetUp();
        hand = engine.CreateObject("RightHand", teacher);
        hand->GetTransform().SetLocalPosition({0.3f, 1.2f, 0.2f});
    }
    // Each call makes a new cup and points `cup` at it, so ToHand and the checks on the parent
    // refer to the latest table. No gesture flag and no itemWait are set here; a test adds those
    // before the player walks in.
    DoAction* Table(const std::string& name, glm::vec3 at) {
        DoAction* point = Point(name, TaskType::item_PickDrop, at);
        cup = engine.CreateObject("Cup");
        cup->GetTransform().SetPosition(at + glm::vec3(1, 1, 1));
        point->item = cup;
        point->itemDestination = hand;
        return point;
    }
    float ToHand() const {
        return glm::distance(cup->GetTransform().Position(), hand->GetTransform().Position());
    }
    // The triggers are copied into a local first, so that begin and end belong to the same vector.
    static bool Fired(const hr::Animator& a, const std::string& trigger) {
        auto fired = a.FiredTriggers();
        return std::find(fired.begin(), fired.end(), trigger) != fired.end();
    }

    hr::GameObject* hand = nullptr;
    hr::GameObject* cup = nullptr;  // the last table's
};

// The pick has two parts of a second each: the gesture, during which the cup stays put, and the
// move of itemWait = 1. The cup changes parent on the frame that reaches 1.0 s, and OnEnd is
// raised between 1.9 s and 2.0 s.
TEST_F(PickDropTest, ALowRightHandPickWaitsASecondThenEasesTheItemIntoTheHand) {
    DoAction* point = Table("Table", {0, 0, 0});
    point->rightHand = true;
    point->low = true;
    point->itemWait = 1.0f;
    WalkInto(point);
    EXPECT_EQ(animator->CurrentState(), "Player_PickRight_Low");
    // The low pick plays its state directly, so no trigger is fired, unlike the other gestures in
    // these tests.
    EXPECT_TRUE(animator->FiredTriggers().empty());
    float start = ToHand();
    Seconds(0.98);
    EXPECT_EQ(cup->Parent(), nullptr) << "still in the gesture";
    EXPECT_FLOAT_EQ(ToHand(), start);
    Steps(1);
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_LT(ToHand(), start);
    Seconds(0.9);
    EXPECT_EQ(ended["Table"], 0);
    Seconds(0.1);
    EXPECT_EQ(ended["Table"], 1);
    EXPECT_GT(ToHand(), 0.0f) << "an exponential approach is never snapped onto the spot";
    EXPECT_LT(ToHand(), 0.05f * start);
}

// With `drop` set, the gesture has no wait in front of the move. The cup has its new parent on the
// entry frame and the task is over after the 0.5 s of itemWait.
TEST_F(PickDropTest, PutDownGesturesStartTheMoveInTheSameFrame) {
    struct Case {
        const char* name;
        bool twoHands, rightHand, leftHand, wateringCan;
        const char* trigger;
    };
    const Case cases[] = {
        {"tray", true, false, false, false, "trayDrop"},
        {"right hand", false, true, false, false, "rightHandDrop"},
        {"left hand", false, false, true, false, "leftHandDrop"},
        {"watering can", false, false, false, true, "wateringEnd"},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Used tables stay in the scene, so each new one is put 6 further along x, at 6, 12, 18
        // and 24, clear of the volumes before it.
        DoAction* point = Table(c.name, {x += 6.0f, 0, 0});
        point->twoHands = c.twoHands;
        point->rightHand = c.rightHand;
        point->leftHand = c.leftHand;
        point->wateringCan = c.wateringCan;
        point->drop = true;
        point->itemWait = 0.5f;
        WalkInto(point);
        // Compares the whole list, so the triggers of the earlier cases must no longer be reported
        // by now.
        EXPECT_EQ(animator->FiredTriggers(), std::vector<std::string>{c.trigger});
        EXPECT_EQ(cup->Parent(), hand) << "moving already";
        Seconds(0.5);
        EXPECT_EQ(ended[c.name], 1);
    }
}

// Without a gesture flag or an itemWait the whole task fits in the entry frame. The cup changes
// parent but keeps its world position, so it does not jump to the hand.
TEST_F(PickDropTest, WithNoTimeToMoveTheItemOnlyChangesParent) {
    DoAction* point = Table("Table", {0, 0, 0});
    glm::vec3 before = cup->GetTransform().Position();
    WalkInto(point);
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_EQ(cup->GetTransform().Position(), before);
    EXPECT_EQ(ended["Table"], 1);
}

TEST_F(PickDropTest, ASecondCharacterGesturesOnlyWithAHandOfItsOwn) {
    hr::GameObject* son = engine.CreateObject("Son");
    auto* sonAnimator = son->AddComponent<hr::Animator>();
    // No otherPlayer hand flag is set here, although otherPlayer is. The son must then neither
    // gesture nor add his half second of waiting, which the second part of the test shows by
    // contrast.
    DoAction* tray = Table("Tray", {0, 0, 0});
    tray->otherPlayer = son;
    tray->twoHands = true;
    tray->itemWait = 0.2f;
    WalkInto(tray);
    EXPECT_TRUE(Fired(*animator, "trayPick"));
    Seconds(0.5);
    EXPECT_EQ(cup->Parent(), hand) << "no gesture and no wait for the second character";
    EXPECT_TRUE(sonAnimator->FiredTriggers().empty());
    Seconds(0.3);
    EXPECT_EQ(ended["Tray"], 1);

    DoAction* plates = Table("Plates", {6, 0, 0});
    hr::GameObject* plate = engine.CreateObject("Plate");
    hr::GameObject* shelf = engine.CreateObject("Shelf");
    shelf->GetTransform().SetPosition({3, 2, 0});
    plates->otherPlayer = son;
    plates->otherPlayer_rightHand = true;
    plates->otherPlayer_release = true;
    plates->otherItem = plate;
    plates->otherItemDestination = shelf;
    plates->otherItemWait = 0.2f;
    plates->rightHand = true;
    plates->release = true;
    plates->itemWait = 0.2f;
    // The son's hand flag adds a step: the teacher gestures at 0 s and the son by 0.5 s, the cup
    // has moved to the hand by 1.0 s, and the plate is on the shelf by 1.2 s.
    WalkInto(plates);
    EXPECT_TRUE(Fired(*animator, "rightHandPick"));
    Seconds(0.5);
    EXPECT_TRUE(Fired(*sonAnimator, "rightHandPick"));
    EXPECT_EQ(cup->Parent(), nullptr);
    Seconds(0.5);
    EXPECT_EQ(cup->Parent(), hand);
    EXPECT_EQ(plate->Parent(), nullptr) << "the second item moves after the first";
    Seconds(0.2);
    EXPECT_EQ(plate->Parent(), shelf);
    // Stops on the very frame OnEnd is raised, because a fired trigger does not stay listed for
    // good and both release triggers are looked for right after. The limit of 20 frames keeps a
    // task that never ends from hanging the test.
    for (int frame = 0; frame < 20 && ended["Plates"] == 0; ++frame)
        Steps(1);
    EXPECT_EQ(ended["Plates"], 1);
    EXPECT_TRUE(Fired(*sonAnimator, "rightHandDrop")) << "released with the end";
    EXPECT_TRUE(Fired(*animator, "rightHandDrop"));
}

}  // namespace
