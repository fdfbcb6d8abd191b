// The clothes-change spot: touching a "Cloth" volume, changing, and how each level carries on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Assets.h"
#include "engine/core/KeyValueStore.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/player/MyPlayer.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Fixture that places a teacher inside a "Cloth" trigger volume, wearing a material that is not
// among the selectable outfits. Everything the clothes change may show starts hidden, so each test
// can see exactly what was activated.
class MyPlayerTest : public playertest::PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        gm = Manager();
        auto& assets = hr::AssetDatabase::Of(engine);
        school = assets.AddMaterial("School");
        home = assets.AddMaterial("Home");
        uniform = assets.AddMaterial("Uniform");
        Floor();
        hr::GameObject* teacher = Capsule("Teacher", {0, 0.08f, 0});
        body = engine.CreateObject("Body", teacher)->AddComponent<hr::SkinnedMeshRenderer>();
        body->material = home;
        me = teacher->AddComponent<game::MyPlayer>();
        // The outfit number is an index into this list: 0 is School, 1 is Uniform. Home is left
        // out, so still wearing it means that no outfit was applied.
        me->Clothes = {school, uniform};
        me->PlayerMesh = &body->GetGameObject();
        me->ClothButton = Hidden("ClothButton");
        me->particle = Hidden("Sparkles");
        me->next0 = Hidden("Next0");
        me->next9 = Hidden("Next9");
        me->next11 = Hidden("Next11");
        me->next14 = Hidden("Next14");
        // Centred on the teacher's starting place, so contact begins without any movement.
        wardrobe = Box("Wardrobe", {0, 1, 0}, {2, 2, 2}, "Cloth", /*trigger=*/true);
    }
    hr::GameObject* Hidden(const char* name) {
        hr::GameObject* o = engine.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    bool Shown(const hr::Ref<hr::GameObject>& o) const { return o->ActiveSelf(); }

    game::GameManager* gm = nullptr;
    hr::Material* school = nullptr;
    hr::Material* home = nullptr;  // worn at the start
    hr::Material* uniform = nullptr;
    hr::SkinnedMeshRenderer* body = nullptr;
    game::MyPlayer* me = nullptr;
    hr::GameObject* wardrobe = nullptr;
};

TEST_F(MyPlayerTest, StandingInAClothesSpotShowsTheButtonUntilLeavingIt) {
    // A trigger of the same size whose tag is the only relevant difference. It spans x 4 to 6 and
    // the wardrobe -1 to 1, so the teacher is never in both.
    Box("Plant", {5, 1, 0}, {2, 2, 2}, "Untagged", true);
    Steps(2);  // the stay comes with the step after the entry
    EXPECT_TRUE(Shown(me->ClothButton));
    EXPECT_EQ(me->Temp(), wardrobe);
    me->GetTransform().SetPosition({5, 0.08f, 0});  // into the untagged volume
    Steps(2);
    EXPECT_FALSE(Shown(me->ClothButton));
    EXPECT_EQ(me->Temp(), wardrobe) << "the spot is remembered";
}

// What follows the change in each level: the button's ChangingCloth, then (where the level's content
// calls it) SelectSchoolClothes with outfit 1.
struct LevelCase {
    int level;
    bool selectsByButton;  // the content calls SelectSchoolClothes(1) after ChangingCloth
    // Null when the level activates none of the four objects.
    const char* next;      // activated when the change is over (or at once in level 17)
    bool joystickBack;     // character controls shown again
    const char* outfit;    // the material worn afterwards
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in
// failure messages, instead of dumping the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class MyPlayerLevelTest : public MyPlayerTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(MyPlayerLevelTest, ChangingClothesCarriesTheLevelOn) {
    const LevelCase& c = GetParam();
    // Set before the button is pressed, because ChangingCloth takes a different course depending
    // on the level.
    gm->currentLevelIndex = c.level;
    Steps(2);
    ASSERT_TRUE(Shown(me->ClothButton));
    me->ChangingCloth();
    EXPECT_FALSE(Shown(me->ClothButton));
    EXPECT_FALSE(joystick->ActiveSelf());
    // The volume is switched off at once but destroyed only when the change is over, so staying
    // inside it does not bring the button back meanwhile.
    EXPECT_FALSE(wardrobe->GetComponent<hr::BoxCollider>()->Enabled());
    if (c.selectsByButton) me->SelectSchoolClothes(1);

    // Level 28 picks its outfit inside ChangingCloth and others through the button's second call.
    // Levels 17 and 5 do neither, so they keep Home, save nothing and keep the wardrobe.
    bool changes = c.level == 28 || c.selectsByButton;
    EXPECT_EQ(Shown(me->particle), changes);
    Steps(10, 0.09f);  // 0.9 s
    EXPECT_EQ(Shown(me->particle), changes);
    // Total time is now 12 * 0.09 = 1.08 s, against 0.9 s at the check before, so the change has
    // to end between the two.
    Steps(2, 0.09f);
    EXPECT_FALSE(Shown(me->particle));

    EXPECT_EQ(body->material->name, c.outfit);
    // Level 28 saves outfit 0 and the button saves 1; the fallback -1 shows that nothing was
    // written.
    EXPECT_EQ(engine.Store().GetInt("Cloth", -1), changes ? (c.level == 28 ? 0 : 1) : -1);
    // All four objects are checked, so activating a wrong one fails as surely as missing the right
    // one. Find has to return inactive objects for this to work.
    for (const char* name : {"Next0", "Next9", "Next11", "Next14"})
        EXPECT_EQ(engine.Find(name)->ActiveSelf(), c.next && std::string(name) == c.next) << name;
    EXPECT_EQ(joystick->ActiveSelf(), c.joystickBack);
    EXPECT_EQ(engine.Find("Wardrobe") == nullptr, changes) << "the spot goes once the change is over";
}

// The last argument names each case after its level, such as Level17, since test names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, MyPlayerLevelTest,
                         testing::Values(LevelCase{1, true, "Next0", true, "Uniform"},
                                         LevelCase{17, false, "Next9", false, "Home"},
                                         LevelCase{23, true, "Next11", true, "Uniform"},
                                         LevelCase{28, false, "Next14", false, "School"},
                                         LevelCase{5, false, nullptr, false, "Home"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The clothes button runs ChangingCloth and then, where the content binds it, SelectSchoolClothes: one
// press, one click. Level 28 dresses from inside ChangingCloth.
TEST_F(MyPlayerTest, EachPressOfAClothesButtonPlaysOneClickFirst) {
    ClickSound();
    ExpectOneClickEach({
        {"ChangingCloth then SelectSchoolClothes",
         [&] {
             me->ChangingCloth();
             me->SelectSchoolClothes(1);
         }},
        {"ChangingCloth in level 28",
         [&] {
             // Set inside the action, so the first entry still runs with the level the manager
             // began with.
             gm->currentLevelIndex = 28;
             me->ChangingCloth();
         }},
        {"ChangeClothes", [&] { me->ChangeClothes(); }},
    });
}

TEST_F(MyPlayerTest, ChangeClothesAppliesTheSavedOutfitAndReportsOneWithoutAMaterial) {
    Steps(2);
    engine.Store().SetInt("Cloth", 0);
    me->ChangeClothes();
    EXPECT_EQ(body->material, school);
    EXPECT_EQ(me->Cloth(), 0);

    // The list holds outfits 0 and 1, so 5 is past its end: the change is refused with a message
    // and the School material from the call above stays.
    engine.Store().SetInt("Cloth", 5);
    me->ChangeClothes();
    EXPECT_EQ(body->material, school) << "left as it was";
    EXPECT_TRUE(hr::Log::Contains("MyPlayer has no outfit 5 (Clothes holds 2)"));

    // Goes through the saving path, where a bad number must be rejected before the store is
    // written, so the 5 put there above remains.
    me->SelectSchoolClothes(-1);
    EXPECT_EQ(engine.Store().GetInt("Cloth", -1), 5) << "a bad outfit number is not saved";
    EXPECT_TRUE(Shown(me->particle)) << "the level still carries on";
}

}  // namespace
