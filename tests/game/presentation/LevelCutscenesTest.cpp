// The level's camera and presentation scripts: the opening drift, the gliding cutscene, the eyelids,
// the success tour and the win screen's banner.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/platform/Application.h"
#include "engine/serial/Content.h"
#include "game/data/SavedData.h"
#include "game/presentation/CutSceneCamera.h"
#include "game/presentation/CutSceneManager.h"
#include "game/presentation/CutScenes.h"
#include "game/presentation/EyeBlinkSceneScript.h"
#include "game/presentation/EyeCutScene.h"
#include "game/presentation/SuccessBanner.h"
#include "game/presentation/SuccessCamera.h"
#include "game/presentation/UpdatedCutScene.h"
#include "tests/game/level/LevelTestSupport.h"

using game::CameraDirection;

namespace {

// Puts the gameplay camera at (0, 2, -6), looking at the origin, as a known pose for the scripts
// that start from it or take its place. InstructionShown is the common sign that a cutscene handed
// over to the level: both the OK button and the stopped clock are needed, as either alone could
// have another cause.
class LevelCutscenesTest : public leveltest::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        gm->OkButton = Object("OkButton", false);
        camera->GetTransform().SetPosition({0, 2, -6});
        // Has to follow the position, since the direction is worked out from where the camera
        // stands.
        camera->GetTransform().LookAt({0, 0, 0});
    }
    // The instruction routine has run to its end: OK shown and the level frozen.
    bool InstructionShown() const { return gm->OkButton->ActiveSelf() && engine.time.timeScale == 0.0f; }
};

// --- the success tour ---------------------------------------------------------------------------------

class SuccessCameraTest : public LevelCutscenesTest {
protected:
    // Builds a tour for one mode with one level, so any level index but 0 has none. Each value
    // becomes a view of the player with no direction of its own; a direction seen later comes from
    // the selected position. The object stays inactive so that a test can still change things
    // before the tour wakes.
    game::SuccessCamera* Tour(std::vector<float> values, int userSelectedPosition = 4) {
        hr::GameObject* o = Object("SuccessCamera", false);
        auto* tour = o->AddComponent<game::SuccessCamera>();
        game::LevelCamera level;
        level.mainCamera = true;
        for (float v : values)
            level.cameraObjects.push_back({player, CameraDirection::none, v});
        tour->modeCameras.push_back({"Home", {level}});
        tour->userSelectedPosition = userSelectedPosition;
        return tour;
    }
    static std::vector<game::CameraObject>& Views(game::SuccessCamera& tour) {
        return tour.modeCameras[0].levelCameras[0].cameraObjects;
    }
};

// Both 4 and 6 lead to back. The values 0 and 7, just outside the range, must leave the direction
// as it was.
TEST_F(SuccessCameraTest, SetDirectionMapsTheSixPositionsAndFourGivesBack) {
    struct Case {
        int value;
        CameraDirection direction;
    } cases[] = {{1, CameraDirection::right}, {2, CameraDirection::left},    {3, CameraDirection::up},
                 {4, CameraDirection::back},  {5, CameraDirection::forward}, {6, CameraDirection::back},
                 {0, CameraDirection::down},  {7, CameraDirection::down}};
    game::SuccessCamera* tour = Tour({1.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Without this each case would start from the result of the one before, and an untouched
        // direction could not be told from a chosen one.
        Views(*tour)[0].currentCameraDirection = CameraDirection::down;  // what only content can set
        tour->SetDirection(c.value);
        EXPECT_EQ(Views(*tour)[0].currentCameraDirection, c.direction);
    }
}

// The speed falls from 1 to 0 in 2 s, so the way is 0.5 * 1 * 2 = 1 unit. The second view has the
// value 0 and is passed over without a tour of its own, which is why the count goes from 0 to 2
// within a quarter of a second.
TEST_F(SuccessCameraTest, AViewOfValueOneBacksAwayForTwoSecondsSlowingToRestAndAViewOfZeroIsSkipped) {
    game::SuccessCamera* tour = Tour({1.0f, 0.0f});
    // A leftover count that the new tour has to reset; otherwise it would start beyond its two
    // views.
    engine.Store().SetInt("SuccessCameraCount", 5);  // a previous tour's
    tour->GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(Views(*tour)[0].currentCameraDirection, CameraDirection::back) << "userSelectedPosition 4";
    const float startDistance = glm::length(tour->GetTransform().Position());
    EXPECT_NEAR(startDistance, glm::length(glm::vec3(0, 2, -6)), 0.06f) << "from the gameplay camera's pose";

    Seconds(1.85);
    EXPECT_EQ(game::SavedData::SuccessCameraCount(), 0) << "still on the first view";
    const float midway = glm::length(tour->GetTransform().Position());
    Seconds(0.25);
    EXPECT_EQ(game::SavedData::SuccessCameraCount(), 2)
        << "the first view at rest, the second skipped at once";
    const float end = glm::length(tour->GetTransform().Position());
    EXPECT_NEAR(end - startDistance, 1.0f, 0.06f) << "the area under a speed falling from 1 to 0 in 2 s";
    // At about 1.9 s the speed is down to 0.05, leaving roughly 0.5 * 0.05 * 0.1 = 0.0025 units to
    // go.
    EXPECT_LT(end - midway, 0.01f) << "slowed to rest";
    const glm::vec3 facing = tour->GetTransform().Forward();
    // The target is at the origin, so looking at it means looking against the camera's own
    // position vector; a dot product of -1 would be exact.
    EXPECT_LT(glm::dot(facing, glm::normalize(tour->GetTransform().Position())), -0.99f)
        << "facing the target";
    Seconds(1);
    EXPECT_NEAR(glm::length(tour->GetTransform().Position()), end, 1e-5f) << "the tour is over";
    EXPECT_EQ(game::SavedData::SuccessCameraCount(), 2);

    // A second tour in the same scene: its views are used up, and each is skipped on its first frame.
    tour->GetGameObject().SetActive(false);
    // The copy takes over the views as the first tour left them, with their values run down. It
    // starts counting from 0 again and skips one view a frame.
    hr::GameObject* again = hr::Instantiate(tour->GetGameObject());
    again->SetActive(true);
    Steps(1);
    EXPECT_EQ(game::SavedData::SuccessCameraCount(), 1);
    Steps(1);
    EXPECT_EQ(game::SavedData::SuccessCameraCount(), 2);
}

TEST_F(SuccessCameraTest, ALevelWithoutATourIsReportedAndTheCameraStaysStill) {
    game::SuccessCamera* tour = Tour({1.0f});
    // The tour holds only level 0, so the lookup must notice the gap and report it.
    gm->currentLevelIndex = 3;
    tour->GetGameObject().SetActive(true);
    const glm::vec3 at = tour->GetTransform().Position();
    Seconds(0.5);
    EXPECT_EQ(tour->GetTransform().Position(), at);
    EXPECT_TRUE(hr::Log::Contains("no tour for level 3 of mode 0"));
}

// --- the banner ----------------------------------------------------------------------------------------

TEST_F(LevelCutscenesTest, BannersCycleThroughTheRunAndOpenOnlyTheStoresDetailsLinkWithEncodedValues) {
    // The number is static and outlives each banner and the scene, so it is set to a known start
    // here.
    game::SuccessBanner::BannerNo = 0;
    auto& assets = hr::AssetDatabase::Of(engine);
    const hr::Sprite* school = assets.AddSprite("SchoolBus");
    const hr::Sprite* kitchen = assets.AddSprite("Kitchen");
    std::vector<const hr::Sprite*> shown;
    game::SuccessBanner* banner = nullptr;
    for (int win = 0; win < 3; ++win) {
        hr::GameObject* o = Object("Banner", false);
        banner = o->AddComponent<game::SuccessBanner>();
        banner->BannerImage = o->AddComponent<hr::Image>();
        banner->BannerSprites = {school, kitchen};
        // The second id carries an ampersand, an equals sign and a space. They must arrive as %26,
        // %3D and %20, so that the text stays one value and cannot add a parameter to the link.
        banner->Bannerurl = {"com.homeroom.schoolbus", "com.homeroom.kitchen&id=evil app"};
        o->SetActive(true);
        Steps(1);
        shown.push_back(banner->BannerImage->sprite);
    }
    // Three wins over two sprites wrap round to the first.
    EXPECT_EQ(shown, (std::vector<const hr::Sprite*>{school, kitchen, school}));
    banner->BannerLink();
    // The number counts from 1 for the link: 2 opens the second id, at index 1.
    game::SuccessBanner::BannerNo = 2;
    banner->BannerLink();
    EXPECT_EQ(
        hr::Application::Of(engine).OpenedURLs(),
        (std::vector<std::string>{
            "market://details?id=com.homeroom.schoolbus&referrer=utm_source%3Dhomeroom",
            "market://details?id=com.homeroom.kitchen%26id%3Devil%20app&referrer=utm_source%3Dhomeroom"}));

    // Leaves one id while the number still points at index 1. The call has to log that and open
    // nothing, so the list of opened links stays at two.
    banner->Bannerurl.resize(1);
    banner->BannerLink();
    EXPECT_EQ(hr::Application::Of(engine).OpenedURLs().size(), 2u);
    EXPECT_TRUE(hr::Log::Contains("no store id for banner 1"));
}

// --- the opening drift ----------------------------------------------------------------------------------

class CutSceneManagerTest : public LevelCutscenesTest {
protected:
    // Sets up level 2 with two equal intros, each rising at 1 unit a second and slowing over 2 s.
    // The list is indexed by level, hence its size of 3; the second intro gives SceneNumber a
    // place to move on to.
    void SetUp() override {
        LevelCutscenesTest::SetUp();
        intro = Object("IntroCam", false);
        intro->GetTransform().SetPosition({5, 0, 5});
        hr::GameObject* o = Object("CutSceneManager");
        manager = o->AddComponent<game::CutSceneManager>();
        game::CameraClass first;
        first.Camera_ = intro;
        first.Target_ = player;
        first.StartingScene = true;
        first.SceneTime = 2.0f;
        first.up = true;
        first.upSpeed = 1.0f;
        game::CameraClass second = first;
        manager->CamNo.resize(3);
        manager->CamNo[2].Cam = {first, second};
        gm->currentLevelIndex = 2;
        // The manager hides the camera that is on screen and keeps it in TempCam to bring it back,
        // so one has to be active.
        camera->SetActive(true);
    }
    game::CameraClass& First() { return manager->CamNo[2].Cam[0]; }

    hr::GameObject* intro = nullptr;
    game::CutSceneManager* manager = nullptr;
};

TEST_F(CutSceneManagerTest,
       TheIntroDriftsToRestOverItsTimeThenFadesBackToTheGameplayCameraAndTheInstruction) {
    manager->SceneOn();
    EXPECT_TRUE(intro->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_EQ(manager->TempCam.Get(), camera);
    EXPECT_EQ(First().Status, "On");
    // The speeds are copied on the first frame, not by SceneOn, so the check needs a step.
    Steps(1);
    EXPECT_EQ(manager->upSpeed, 1.0f) << "the starting speed, copied when it starts";

    Seconds(1.9);
    // Each 0.05 s frame takes 0.025 off the speed, so after 39 frames it is 1 - 0.975 = 0.025. The
    // height is the sum of those speeds times 0.05, which is 0.05 * 19.5 = 0.975.
    EXPECT_NEAR(First().upSpeed, 0.025f, 1e-3f) << "falls linearly over SceneTime";
    EXPECT_NEAR(intro->GetTransform().Position().y, 0.975f, 0.05f) << "half a metre a second on average";
    EXPECT_LT(glm::dot(intro->GetTransform().Forward(), glm::normalize(intro->GetTransform().Position())),
              -0.99f);
    EXPECT_FALSE(fader->GetGameObject().ActiveSelf());
    // Carries the clock from 1.95 to 2.05 s, across the end of SceneTime. The intro camera must
    // still be on here, since the swap waits until the fade covers the screen, within the second
    // that follows.
    Seconds(0.1);
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf()) << "the fade after SceneTime";
    EXPECT_TRUE(intro->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(intro->ActiveSelf()) << "swapped under the fade";
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_FALSE(manager->Enabled());
    EXPECT_EQ(manager->SceneNumber, 1) << "ready for the level's next intro";
    Seconds(3.6);
    EXPECT_TRUE(InstructionShown());
}

TEST_F(CutSceneManagerTest, OnTheFirstLevelItOnlyShowsThePopupCanvasAndWithoutAGameplayCameraItHidesNothing) {
    // A copy, because shrinking the list below throws level 2's entry away.
    const std::vector<game::CameraClass> cams = manager->CamNo[2].Cam;
    manager->CamNo.resize(1);
    manager->CamNo[0].Cam = cams;
    gm->currentLevelIndex = 0;
    // With no active camera there is nothing to remember, and TempCam has to stay empty.
    camera->SetActive(false);
    manager->SceneOn();
    EXPECT_FALSE(manager->TempCam) << "nothing was on screen to hide";
    Seconds(3.1);
    EXPECT_TRUE(popupCanvas->ActiveSelf());
    EXPECT_FALSE(manager->Enabled());
    // On later levels the instruction is up within 3.6 s of the swap, so 4 s without it shows that
    // level 0 does not start it.
    Seconds(4);
    EXPECT_FALSE(InstructionShown());
    EXPECT_EQ(manager->SceneNumber, 1);

    gm->currentLevelIndex = 7;
    manager->SceneOn();
    EXPECT_TRUE(hr::Log::Contains("no intro camera 0 for level 7"));
}

// --- the gliding cutscene ---------------------------------------------------------------------------------

class UpdatedCutSceneTest : public LevelCutscenesTest {
protected:
    // Builds a glide along x from 0 to 10 with a scene time of 1 s and a wait of 0.5 s. The object
    // names come from the given name, so one test can hold two scenes side by side. It is returned
    // inactive, so the flags can be set before it starts.
    game::UpdatedCutScene* Scene(const std::string& name) {
        hr::GameObject* o = Object(name, false);
        auto* scene = o->AddComponent<game::UpdatedCutScene>();
        scene->Camera_ = Object(name + "Cam");
        scene->FinalPoint = Object(name + "End");
        scene->FinalPoint->GetTransform().SetPosition({10, 0, 0});
        scene->SceneTime = 1.0f;
        scene->delayTime = 0.5f;
        scene->EnableEnd = {Object(name + "Next", false)};
        return scene;
    }
};

// With none of the follow-up flags set, the scene does not switch on its next objects, bring back
// the gameplay camera or remove itself. The gliding camera is then the one left on.
TEST_F(UpdatedCutSceneTest, WithoutAFollowUpTheSceneEndsAfterItsWaitAndLeavesItsObjectAndCameraInPlace) {
    camera->SetActive(true);
    game::UpdatedCutScene* scene = Scene("Glide");
    scene->GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_FALSE(camera->ActiveSelf()) << "it takes the gameplay camera's place";
    // One frame covers 0.05 / 1 of the way, and 0.05 of 10 is 0.5.
    EXPECT_NEAR(scene->Camera_->GetTransform().Position().x, 0.5f, 1e-4f) << "dt / SceneTime of the way";
    Seconds(3);
    // Taking 0.05 of the remaining way each frame leaves 10 * 0.95^61, about 0.44, after 61
    // frames. The camera thus nears 10 without arriving.
    EXPECT_GT(scene->Camera_->GetTransform().Position().x, 9.0f);
    EXPECT_LT(scene->Camera_->GetTransform().Position().x, 10.0f) << "never quite there";
    EXPECT_FALSE(scene->IsDestroyed());
    EXPECT_TRUE(scene->Camera_->ActiveSelf());
    EXPECT_FALSE(scene->EnableEnd[0]->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(UpdatedCutSceneTest, IntoTheInstructionItFadesPlacesThePlayerAndRemovesItself) {
    hr::GameObject* spawn = Object("Spawn");
    spawn->GetTransform().SetPosition({3, 0, 4});
    gm->currentLevelData.spawnPoint = spawn;
    game::UpdatedCutScene* scene = Scene("Intro");
    scene->StartSceneInstruction = true;
    scene->PersonCam = true;
    // The scene removes itself, so the objects it points to are copied out first; scene must not
    // be read after that.
    hr::Ref<hr::GameObject> cam = scene->Camera_;
    hr::Ref<hr::GameObject> next = scene->EnableEnd[0];
    hr::Ref<game::UpdatedCutScene> alive = scene;
    scene->GetGameObject().SetActive(true);
    // Scene time and wait add up to 1.5 s. Just past it the fade is on, but the scene's camera is
    // still in use; the swap, the spawn and the removal happen during the next second.
    Seconds(1.55);
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf());
    EXPECT_TRUE(cam->ActiveSelf());
    Seconds(1.0);
    EXPECT_FALSE(cam->ActiveSelf());
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(player->GetTransform().Position(), glm::vec3(3, 0, 4));
    EXPECT_FALSE(alive) << "removed";
    Seconds(3.6);
    EXPECT_TRUE(InstructionShown());
}

// Following the links from the first scene leads to the second and back again. Skipping has to end
// both and still return, without going round for ever.
TEST_F(UpdatedCutSceneTest, SkippingEndsTheSceneAndItsMergedScenesOnceEvenWhenTheyLeadBack) {
    game::UpdatedCutScene* first = Scene("First");
    game::UpdatedCutScene* second = Scene("Second");
    first->MergeScene = true;
    first->MergedScene = &second->GetGameObject();
    second->MergedScene = &first->GetGameObject();  // broken content: a loop
    hr::Ref<hr::GameObject> firstNext = first->EnableEnd[0];
    hr::Ref<hr::GameObject> secondNext = second->EnableEnd[0];
    hr::Ref<game::UpdatedCutScene> a = first, b = second;
    first->GetGameObject().SetActive(true);
    Steps(2);
    first->Skip();
    // A frame for the removal to take effect before the references are asked.
    Steps(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(firstNext->ActiveSelf());
    EXPECT_TRUE(secondNext->ActiveSelf());
}

// --- the fixed intro and the dolly ------------------------------------------------------------------------

TEST_F(LevelCutscenesTest, TheSixSecondIntroHidesPlayAndTheDollyRunsItsTime) {
    camera->SetActive(true);
    hr::GameObject* o = Object("CutScenes");
    auto* intro = o->AddComponent<game::CutScenes>();
    hr::GameObject* shot = Object("Dolly", false);
    auto* dolly = shot->AddComponent<game::CutSceneCamera>();
    dolly->scenetime = 3.0f;
    dolly->forward = true;
    dolly->valueup = 2.0f;
    shot->SetActive(true);
    intro->StartCutScene();
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
    Seconds(2.0);
    // The speed comes from valueup although the move is along forward: 2 units a second for 2 s is
    // 4.
    EXPECT_NEAR(shot->GetTransform().Position().z, 4.0f, 1e-3f) << "2 m/s from its first frame";
    Seconds(1.05);
    EXPECT_FALSE(shot->ActiveSelf()) << "after its scene time";
    Seconds(2.9);
    EXPECT_FALSE(fader->GetGameObject().ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(fader->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
    Seconds(1.0);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(player->ActiveSelf());
}

// --- the eyelids ----------------------------------------------------------------------------------------

TEST_F(LevelCutscenesTest, TheEyelidsCloseInOneAndTwoThirdsSecondsShowTheLineAndOpenAtTheSameRate) {
    hr::GameObject* eyes = Object("Eyes", false);
    auto* scene = eyes->AddComponent<game::EyeCutScene>();
    auto* upper = engine.CreateObject("Upper", eyes)->AddComponent<hr::Image>();
    auto* lower = engine.CreateObject("Lower", eyes)->AddComponent<hr::Image>();
    scene->Fill_Images = {upper, lower};
    scene->SceneText = engine.CreateObject("Line", eyes)->AddComponent<hr::Text>();
    scene->Statement = "Good morning!";
    scene->TextTime = 2.0f;
    // Switched off by the test, so that its return marks the moment the lids begin to open.
    joystick->SetActive(false);
    eyes->SetActive(true);
    Steps(1);
    EXPECT_FALSE(scene->SceneText->GetGameObject().ActiveSelf());
    EXPECT_NEAR(upper->FillAmount(), 0.03f, 1e-5f) << "from 0, at 0.6 a second";
    Seconds(1.6);
    EXPECT_LT(upper->FillAmount(), 1.0f);
    Seconds(0.1);
    EXPECT_EQ(upper->FillAmount(), 1.0f) << "closed after 1 / 0.6 s";
    EXPECT_EQ(lower->FillAmount(), 1.0f);
    Seconds(1.0);
    EXPECT_TRUE(scene->SceneText->GetGameObject().ActiveSelf());
    EXPECT_EQ(scene->SceneText->text, "Good morning!");
    Seconds(2.0);
    EXPECT_FALSE(scene->SceneText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(joystick->ActiveSelf());
    Seconds(1.0);
    EXPECT_TRUE(joystick->ActiveSelf()) << "the joystick back as the lids open";
    Seconds(1.6);
    EXPECT_TRUE(eyes->ActiveSelf());
    EXPECT_GT(upper->FillAmount(), 0.0f);
    Seconds(0.1);
    EXPECT_FALSE(eyes->ActiveSelf()) << "open again after 1 / 0.6 s";
    // The object is only switched off at the end and not destroyed, so the lids can still be read.
    EXPECT_EQ(lower->FillAmount(), 0.0f);
}

// The volume reacts to the player alone: a pupil walking in changes nothing. After the player
// enters, the first group of objects comes on between 2.9 and 3.05 s, the late group follows 1 s
// later, the ExtraDelay set here, and then the volume is gone.
TEST_F(LevelCutscenesTest, TheBlinkVolumeStopsThePlayerThenSwitchesItsObjectsInTwoStepsAndGoes) {
    hr::GameObject* zone = Zone("Bed");
    auto* blink = zone->AddComponent<game::EyeBlinkSceneScript>();
    blink->IfNext = Object("Next", false);
    blink->EnableObjects = {Object("Lamp", false)};
    blink->ExtraDelay = 1.0f;
    blink->LateEnableObjects = {Object("Alarm", false)};
    // Copied out because the script goes away with its zone, and its fields cannot be read after
    // that.
    hr::Ref<hr::GameObject> next = blink->IfNext, lamp = blink->EnableObjects[0],
                            alarm = blink->LateEnableObjects[0];
    hr::Ref<hr::GameObject> bed = zone;
    joystick->SetActive(true);
    hr::GameObject* pupil = Mover("Pupil", "AI_Bot");
    MoveTo(pupil);
    Seconds(0.2);
    EXPECT_TRUE(joystick->ActiveSelf()) << "only the player";
    // Starts 10 units away from the pupil's place, so that MoveTo makes an entry of its own.
    hr::GameObject* teacher = Mover("Walker", "Player", {10, 0, 0});
    MoveTo(teacher);
    EXPECT_FALSE(joystick->ActiveSelf());
    Seconds(2.9);
    EXPECT_FALSE(next->ActiveSelf());
    Seconds(0.15);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_FALSE(alarm->ActiveSelf());
    Seconds(1.0);
    EXPECT_TRUE(alarm->ActiveSelf());
    EXPECT_FALSE(bed);
}

}  // namespace
