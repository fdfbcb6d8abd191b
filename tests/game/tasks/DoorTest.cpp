// Doors: which way a leaf swings or slides, how a move reverses, and when the volume opens and closes.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serial/Content.h"
#include "game/tasks/Door.h"
#include "game/tasks/DoorTrigger.h"
#include "tests/game/tasks/TasksTestSupport.h"

namespace {

class DoorTest : public taskstest::TasksTest {
protected:
    // The leaf is created dormant so that a test can still set its axis, angle, speed or sliding
    // mode. Wake has to follow before the door is opened.
    game::Door* Leaf(float yaw = 0.0f) {
        hr::GameObject* o = engine.CreateObject("Leaf", nullptr, /*dormant=*/true);
        o->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* door = o->AddComponent<game::Door>();
        return door;
    }
    void Wake(game::Door* door) { engine.Enter(door->GetGameObject()); }
    // Angles come back as 0 to 360 degrees, so a turn of -90 reads as 270 and a shut door may read
    // just under 360. Comparisons near 0 have to wrap.
    glm::vec3 Euler(const game::Door* door) const {
        return hr::EulerFromQuat(door->GetTransform().Rotation());
    }
};

struct SwingCase {
    const char* name;
    float startYaw;
    // With neither set the leaf turns about y, by 90 degrees in these cases.
    bool xAxis, zAxis;
    glm::vec3 opener;    // where the opener stands
    glm::vec3 expected;  // Euler angles once the swing is over
};

// The opener's side sets the sign of the turn: from +x the leaf goes to 90, from -x to -90, read
// as 270. Standing right on the hinge counts as the +x side. The turn is added to the starting
// yaw, so 30 becomes 120.
TEST_F(DoorTest, ASwingTurnsOnItsHingeAwayFromTheOpener) {
    const SwingCase cases[] = {
        {"from the right-hand side", 0, false, false, {2, 0, 0}, {0, 90, 0}},
        {"from the other side", 0, false, false, {-2, 0, 0}, {0, 270, 0}},
        {"a leaf turned 30 degrees", 30, false, false, {2, 0, -1}, {0, 120, 0}},
        {"standing on the hinge", 0, false, false, {0, 0, 0}, {0, 90, 0}},
        {"an x hinge", 0, true, false, {-2, 0, 0}, {315, 0, 0}},
        {"a z hinge", 0, false, true, {2, 0, 0}, {0, 0, 45}},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::Door* door = Leaf(c.startYaw);
        if (c.xAxis || c.zAxis) door->RotationAmount = 45.0f;
        door->x_axis = c.xAxis;
        door->z_axis = c.zAxis;
        Wake(door);
        door->Open(c.opener);
        EXPECT_TRUE(door->IsOpen());
        Seconds(1.1);
        glm::vec3 e = Euler(door);
        for (int i = 0; i < 3; ++i) {
            // Takes the difference the short way round: a leaf at 359 where 0 is expected gives
            // -1, not 359.
            float off = hr::NormalizeDegrees(e[i] - c.expected[i] + 180.0f) - 180.0f;
            EXPECT_NEAR(off, 0.0f, 2.0f) << "axis " << i;  // the last step applied stops just short
        }
        engine.DestroyImmediate(&door->GetGameObject());
    }
}

// The door's move is the one routine running, so RoutineCount tells whether it is still under way.
// With frames of 1/60 s, 28 frames are 0.47 s and 31 are 0.52 s, either side of the 0.5 s swing;
// 34 and 37 frames lie either side of the 0.6 s close.
TEST_F(DoorTest, SpeedSetsHowLongASwingAndACloseRun) {
    game::Door* door = Leaf();
    door->Speed = 2.0f;
    Wake(door);
    door->Open({2, 0, 0});
    Steps(28);
    EXPECT_EQ(engine.RoutineCount(), 1u);
    Steps(3);
    EXPECT_EQ(engine.RoutineCount(), 0u) << "a swing takes 0.5 s";
    door->Close();
    EXPECT_FALSE(door->IsOpen());
    Steps(34);
    EXPECT_EQ(engine.RoutineCount(), 1u) << "a close runs on past the end of its turn";
    EXPECT_NEAR(Euler(door).y, 0.0f, 1e-3f);
    Steps(3);
    EXPECT_EQ(engine.RoutineCount(), 0u) << "and takes 0.6 s";
}

TEST_F(DoorTest, AReversedSwingMovesBackFromWhereTheLeafIs) {
    game::Door* door = Leaf();
    Wake(door);
    door->Open({2, 0, 0});
    // A quarter of a one-second swing through 90 degrees is about 22.5 degrees, hence the bounds
    // of 15 and 30.
    Seconds(0.25);
    float halfway = Euler(door).y;
    EXPECT_GT(halfway, 15.0f);
    EXPECT_LT(halfway, 30.0f);
    door->Close();
    door->Open({2, 0, 0});  // open again at once: nothing jumps
    Steps(1);
    EXPECT_NEAR(Euler(door).y, halfway, 2.0f);
    float reversed = Euler(door).y;
    door->Close();
    // One frame of closing moves the leaf by less than 2 degrees, so the close starts from the
    // angle reached and not from fully open.
    Steps(1);
    EXPECT_LT(Euler(door).y, reversed);
    EXPECT_GT(Euler(door).y, reversed - 2.0f);
    Seconds(1.3);
    EXPECT_NEAR(hr::NormalizeDegrees(Euler(door).y + 180.0f) - 180.0f, 0.0f, 1e-3f)
        << "a close ends exactly shut";
}

// The closed spot is the starting position plus ReverseSlideDirection. By default that equals the
// open spot at z = -1.9, so closing just covers the last bit the opening left; with a zero vector
// the door returns to the origin.
TEST_F(DoorTest, ASlidingDoorClosesBackOnlyWithAReverseDirection) {
    game::Door* door = Leaf();
    door->IsRotatingDoor = false;
    Wake(door);
    door->Open({5, 0, 0});
    Seconds(1.1);
    EXPECT_NEAR(glm::distance(door->GetTransform().Position(), glm::vec3(0, 0, -1.9f)), 0.0f, 0.05f);
    door->Close();
    Seconds(1.3);
    EXPECT_NEAR(glm::distance(door->GetTransform().Position(), glm::vec3(0, 0, -1.9f)), 0.0f, 1e-4f)
        << "the default directions open and close to the same spot";

    door->ReverseSlideDirection = glm::vec3(0.0f);
    door->Open({5, 0, 0});
    Seconds(1.1);
    door->Close();
    Seconds(1.3);
    EXPECT_NEAR(glm::length(door->GetTransform().Position()), 0.0f, 1e-4f);
}

// A doorway volume around a leaf at the origin, with a lamp switched on and a rug switched off by the
// player's entries.
class DoorwayTest : public DoorTest {
protected:
    // The volume reaches 1.5 to each side, so the positions at x = 1 are inside and those at x = 6
    // outside. The lamp starts off and the rug on, so a change in either shows that the lists were
    // applied. The last step lets the volume settle before anybody enters.
    void SetUp() override {
        DoorTest::SetUp();
        Sounds();
        door = Leaf();
        Wake(door);
        hr::GameObject* volume = Volume("Doorway", {0, 1, 0}, {3, 2, 3});
        trigger = volume->AddComponent<game::DoorTrigger>();
        trigger->Door = door;
        lamp = Hidden("Lamp");
        rug = engine.CreateObject("Rug");
        trigger->Obj_Enables = {lamp};
        trigger->Obj_Disables = {rug};
        Steps(1);
    }
    hr::BoxCollider& VolumeBox() { return *trigger->GetComponent<hr::BoxCollider>(); }

    game::Door* door = nullptr;
    game::DoorTrigger* trigger = nullptr;
    hr::GameObject* lamp = nullptr;
    hr::GameObject* rug = nullptr;
};

// The player starts outside, so that the move to x = 1 is an entry. Leaving clears Once straight
// away, the door shuts between 0.45 s and 0.55 s later, and the volume is back half a second after
// that. Closing makes no sound, so the count stays at 1.
TEST_F(DoorwayTest, ThePlayerOpensItWithTheSoundOncePerVisitAndItClosesHalfASecondAfterLeaving) {
    hr::GameObject* player = Mover("Teacher", "Player", {6, 1, 0});
    Steps(1);
    player->GetTransform().SetPosition({1, 1, 0});
    Steps(1);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(Heard("Door"), 1);
    EXPECT_TRUE(trigger->Once());
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_FALSE(rug->ActiveSelf());
    Seconds(1.1);
    EXPECT_NEAR(Euler(door).y, 90.0f, 2.0f);

    player->GetTransform().SetPosition({6, 1, 0});
    Steps(1);
    EXPECT_FALSE(trigger->Once());
    Seconds(0.45);
    EXPECT_TRUE(door->IsOpen());
    Seconds(0.1);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_FALSE(VolumeBox().Enabled()) << "the volume rests while the door closes";
    Seconds(0.5);
    EXPECT_TRUE(VolumeBox().Enabled());
    EXPECT_EQ(Heard("Door"), 1);
}

// The return opens a new visit with its own sound but does not cancel the pending close. Closing
// switches the volume off, and when it comes back on, the player standing inside counts as
// entering again, which gives the third sound.
TEST_F(DoorwayTest, AReturnWithinHalfASecondStillClosesAndThenReopensWhenTheVolumeComesBack) {
    hr::GameObject* player = Mover("Teacher", "Player", {6, 1, 0});
    Steps(1);
    player->GetTransform().SetPosition({1, 1, 0});
    Steps(1);
    Seconds(1.0);
    player->GetTransform().SetPosition({6, 1, 0});
    Steps(1);
    Seconds(0.2);
    player->GetTransform().SetPosition({1, 1, 0});
    Steps(1);
    EXPECT_EQ(Heard("Door"), 2) << "a new visit";
    EXPECT_TRUE(lamp->ActiveSelf());
    Seconds(0.3);
    EXPECT_FALSE(door->IsOpen()) << "the close asked for on leaving still comes";
    Seconds(0.5);
    EXPECT_TRUE(door->IsOpen()) << "the player still stands in the volume";
    EXPECT_EQ(Heard("Door"), 3);
}

TEST_F(DoorwayTest, AnAICharacterOpensItSilentlyAndLeavesTheListsAlone) {
    hr::GameObject* passer = Mover("Passer", "Untagged", {-1, 1, 0});
    Steps(1);
    EXPECT_FALSE(door->IsOpen()) << "other tags do nothing";
    // Removed before the son arrives, so that what follows is due to the AI_Bot tag alone.
    engine.DestroyImmediate(passer);

    hr::GameObject* son = Mover("Son", "AI_Bot", {6, 1, 0});
    Steps(1);
    son->GetTransform().SetPosition({-1, 1, 0});
    Steps(1);
    EXPECT_TRUE(door->IsOpen());
    Seconds(1.1);
    EXPECT_NEAR(Euler(door).y, 270.0f, 2.0f) << "away from the side it came from";
    EXPECT_EQ(Heard("Door"), 0);
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_TRUE(rug->ActiveSelf());
    son->GetTransform().SetPosition({-6, 1, 0});
    Steps(1);
    Seconds(0.55);
    EXPECT_FALSE(door->IsOpen());
}

// The first call meets a closed door and must not disturb it. The second comes after Open, and the
// door shuts between 0.95 s and 1.05 s later.
TEST_F(DoorwayTest, DoorCloseShutsAnOpenDoorASecondLater) {
    trigger->DoorClose();
    Seconds(1.1);
    EXPECT_FALSE(door->IsOpen()) << "a closed door stays closed";
    door->Open({1, 0, 0});
    trigger->DoorClose();
    Seconds(0.95);
    EXPECT_TRUE(door->IsOpen());
    Seconds(0.1);
    EXPECT_FALSE(door->IsOpen());
}

TEST_F(DoorTest, TheShippedDoorSwingsItsLeafAwayFromWhoeverWalksThrough) {
    std::vector<hr::LoadIssue> issues;
    auto content = hr::Content::Open(std::filesystem::path(HOMEROOM_SOURCE_DIR) / "content", issues);
    ASSERT_NE(content, nullptr);
    // Ownership of the content moves to the engine here, so from now on it is reached through the
    // returned reference.
    hr::Content& shipped = hr::Content::Install(engine, std::move(content), issues);
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "from +x" : "from -x");
        std::string error;
        hr::GameObject* doorway = shipped.InstantiatePrefab(engine, "Door", nullptr, error);
        ASSERT_NE(doorway, nullptr) << error;
        hr::GameObject* player = Mover("Teacher", "Player", {4 * side, 1, 0});
        Steps(1);
        player->GetTransform().SetPosition({1.2f * side, 1, 0});
        Seconds(1.1);
        hr::GameObject* leaf = doorway->Find("Leaf");
        // The leaf extends along its local -z from the hinge. A swing of 90 degrees brings this
        // point from z = -0.45 to x = -0.45 for a player coming from +x, and to x = 0.45 for one
        // from -x, the far side in both cases.
        glm::vec3 panel = leaf->GetTransform().TransformPoint({0, 1, -0.45f});  // the middle of the leaf
        EXPECT_NEAR(panel.x, -0.45f * side, 0.05f);
        // Player and doorway are both removed and a frame is run, so the second side starts with a
        // freshly made, closed door.
        engine.DestroyImmediate(player);
        engine.DestroyImmediate(doorway);
        Steps(1);
    }
}

}  // namespace
