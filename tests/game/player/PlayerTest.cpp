// The avatar: saved ownership and equipment per character, and both ways of dressing the model.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/data/SavedData.h"
#include "game/player/Player.h"
#include "tests/support/TestEngine.h"

namespace {

using game::TextureType;

// Checks how a character's purchases and equipment are stored, and what its model looks like after
// dressing. ApplySelectedTextures takes the equipped indices and looks them up in the catalogue
// records, while ApplyTexturesAndImpleteMent takes the shop's keys and looks them up in the plain
// texture lists. Both paint the same three materials and switch on the same glasses and cap
// models, so the tests read the main texture and the active flags to see which source won. SetUp
// gives the two sources different contents at the same index to make that visible.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole program, and these tests search its entries or expect it
        // to be empty.
        hr::Log::Reset();
        auto& assets = hr::AssetDatabase::Of(engine);
        dress = assets.AddMaterial("Dress");
        glassesMaterial = assets.AddMaterial("Frames");
        capMaterial = assets.AddMaterial("Cap");
        // Textures are registered before the records are built, because the records hold pointers
        // that Tex finds by name.
        for (const char* name : {"Jeans", "Stripes", "Suit", "Gown", "Gold", "Red", "Wool"})
            assets.AddTexture(name);
        // The dress starts with a known texture, so a test can tell an outfit that was left alone
        // from one that was painted.
        dress->SetTexture("_MainTex", Tex("Jeans"));

        hr::GameObject* model = engine.CreateObject("Teacher");
        glasses = engine.CreateObject("Glasses", model);
        cap = engine.CreateObject("Cap", model);
        // Both models start switched off; dressing turns them on but does not turn them off again.
        glasses->SetActive(false);
        cap->SetActive(false);
        teacher = model->AddComponent<game::Player>();
        teacher->playerName = "Teacher";
        // A record holds the material, the texture, the colour and the price. Informal and formal
        // outfits share the dress material, so whichever is painted last is the one that shows.
        teacher->informals = {{dress, Tex("Jeans"), {1, 1, 1, 1}, 0},
                              {dress, Tex("Stripes"), {1, 1, 1, 1}, 150}};
        teacher->formals = {{dress, Tex("Suit"), {1, 1, 1, 1}, 0}, {dress, Tex("Gown"), {1, 1, 1, 1}, 400}};
        // Items 0 and 2 have no texture and consist of a colour alone; item 1 is the one with a
        // texture to look for.
        teacher->Glasses = {{glassesMaterial, nullptr, {0, 0, 0, 1}, 0},
                            {glassesMaterial, Tex("Gold"), {1, 1, 1, 1}, 90},
                            {glassesMaterial, nullptr, {1, 0, 0, 1}, 120}};
        teacher->LediesCap = {{capMaterial, Tex("Wool"), {1, 1, 1, 1}, 0}};
        teacher->GlassesModel = glasses;
        teacher->CapModel = cap;
        teacher->DressMaterial = dress;
        teacher->GlassesMaterial = glassesMaterial;
        teacher->LediesCapMaterial = capMaterial;
        // These lists serve the shop path and are indexed apart from the records. Glasses 1 is
        // "Red" here but "Gold" in the catalogue, and dress 2 is "Suit", which the catalogue holds
        // as formal item 0.
        teacher->DressTextures = {Tex("Jeans"), Tex("Stripes"), Tex("Suit")};
        teacher->GlassesTextures = {Tex("Gold"), Tex("Red")};
        teacher->LediesCapTextures = {Tex("Wool"), Tex("Red")};
    }
    const hr::Texture* Tex(const char* name) { return hr::AssetDatabase::Of(engine).FindTexture(name); }
    // Gives an empty name for a material without a texture, so a comparison fails cleanly instead
    // of following a null pointer.
    std::string MainTex(const hr::Material* m) const {
        const hr::Texture* t = m->GetTexture("_MainTex");
        return t ? t->name : "";
    }
    hr::KeyValueStore& store() { return engine.Store(); }

    hr::test::TestEngine engine;
    hr::Material* dress = nullptr;
    hr::Material* glassesMaterial = nullptr;
    hr::Material* capMaterial = nullptr;
    hr::GameObject* glasses = nullptr;
    hr::GameObject* cap = nullptr;
    game::Player* teacher = nullptr;
};

TEST_F(PlayerTest, AFreshInstallOwnsOnlyTheDefaultItemsAndWearsIndexZero) {
    for (bool isFree : {false, true}) {
        // The flag alone decides the answer here, as nothing has been saved for this character
        // yet.
        teacher->isFree = isFree;
        EXPECT_EQ(teacher->IsUnlocked(), isFree);
    }
    EXPECT_EQ(teacher->EquippedInformal() + teacher->EquippedFormal() + teacher->EquippedGlasses() +
                  teacher->EquippedLediesCap(),
              0);
    for (TextureType type :
         {TextureType::Informal, TextureType::Formal, TextureType::Glasses, TextureType::LediesCap}) {
        EXPECT_TRUE(teacher->IsTextureUnlocked(type, 0)) << game::TextureTypeName(type);
        // LediesCap has a single record, so index 1 lies outside its catalogue; the ownership
        // question is still answered with false.
        EXPECT_FALSE(teacher->IsTextureUnlocked(type, 1)) << game::TextureTypeName(type);
    }
}

TEST_F(PlayerTest, OwnershipIsStoredUnderTheCharactersOwnKeys) {
    teacher->BuyTexture(TextureType::Glasses, 2);
    // An item's key is the character's name, the type name and the index run together. The
    // character's own lock and the equipped slots put an underscore after the name instead.
    EXPECT_EQ(store().GetInt("TeacherGlasses2"), 1);
    EXPECT_TRUE(teacher->IsTextureUnlocked(TextureType::Glasses, 2));
    EXPECT_FALSE(teacher->IsTextureUnlocked(TextureType::LediesCap, 2)) << "each type has its own keys";

    // Static, so a character can be unlocked by name alone. The name has to match playerName, or
    // the instance would look under another key.
    game::Player::UnlockPlayer("Teacher");
    EXPECT_EQ(store().GetInt("Teacher_Unlocked"), 1);
    EXPECT_TRUE(teacher->IsUnlocked());
    teacher->SetIsUnlocked(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().GetInt("Teacher_Unlocked", -1), 0);

    // The last argument is a count: 3 unlocks indices 0, 1 and 2, and index 3 stays locked.
    game::Player::UnlockAllCustomization("Teacher", TextureType::Informal, 3);
    EXPECT_TRUE(teacher->IsTextureUnlocked(TextureType::Informal, 2));
    EXPECT_FALSE(teacher->IsTextureUnlocked(TextureType::Informal, 3));

    // Index 4 is stored although there is one cap record. Setting does not check the range; that
    // happens when the character is dressed.
    teacher->SetEquippedLediesCap(4);
    EXPECT_EQ(store().GetInt("Teacher_EquippedLediesCap"), 4);
}

TEST_F(PlayerTest, CatalogueLookupsReportWhatTheyCannotFind) {
    EXPECT_EQ(teacher->GetTexturePrice(TextureType::Informal, 1), 150);
    EXPECT_EQ(teacher->GetTexturePrice(TextureType::Formal, 1), 400);
    EXPECT_EQ(teacher->TextureLength(TextureType::Glasses), 3);
    EXPECT_EQ(teacher->TextureLength(TextureType::None), 0);
    EXPECT_EQ(teacher->GetTexture(TextureType::None, 0), nullptr);
    // This check has to come before the failing lookups below, which do write to the log.
    EXPECT_TRUE(hr::Log::Entries().empty()) << "None has no record and that is no error";

    // With three records the last valid index is 2, so 3 is the first one past the end.
    EXPECT_EQ(teacher->GetTexture(TextureType::Glasses, 3), nullptr);
    EXPECT_EQ(teacher->GetTexturePrice(TextureType::Glasses, -1), 0);
    EXPECT_TRUE(hr::Log::Contains("has no Glasses item 3"));
    // A value outside the named types gets its own message, unlike None, which is silently empty.
    EXPECT_EQ(teacher->GetTexture(static_cast<TextureType>(9), 0), nullptr);
    EXPECT_TRUE(hr::Log::Contains("Undefined type: 9"));
}

TEST_F(PlayerTest, AskingForTheEquippedGlassesPutsThemOnForTheNextDressing) {
    teacher->SetEquippedGlasses(1);
    // The question has a side effect: it also saves the flag that says glasses are worn. Without
    // this call the dressing below would not switch the model on.
    EXPECT_EQ(teacher->EquippedTextureIndex(TextureType::Glasses), 1);
    EXPECT_EQ(game::SavedData::Glasses(), 1);
    EXPECT_EQ(game::SavedData::LesdiesCap(), 0);
    teacher->ApplySelectedTextures();
    EXPECT_TRUE(glasses->ActiveSelf());
    EXPECT_EQ(MainTex(glassesMaterial), "Gold");
}

TEST_F(PlayerTest, ARecordWithoutATexturePaintsItsColourAndLeavesTheTexture) {
    // Sets a texture beforehand, so that "Gold" afterwards proves the colour record did not clear
    // or replace it.
    glassesMaterial->SetTexture("_MainTex", Tex("Gold"));
    teacher->ApplyTextureOrColor(TextureType::Glasses, 2);
    EXPECT_EQ(glassesMaterial->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(MainTex(glassesMaterial), "Gold");
}

TEST_F(PlayerTest, WithTheCapOnTheInformalOutfitIsLeftAlone) {
    // Informal item 1 is "Stripes", so a dress that still shows "Jeans" was not painted at all.
    teacher->SetEquippedInformal(1);
    game::SavedData::SetLesdiesCap(1);
    teacher->ApplySelectedTextures();
    EXPECT_TRUE(cap->ActiveSelf());
    EXPECT_FALSE(glasses->ActiveSelf());
    EXPECT_EQ(MainTex(capMaterial), "Wool");
    EXPECT_EQ(MainTex(dress), "Jeans");

    // With the flag cleared the same call paints the equipped outfit, which shows that the cap
    // alone held it back.
    game::SavedData::SetLesdiesCap(0);
    teacher->ApplySelectedTextures();
    EXPECT_EQ(MainTex(dress), "Stripes");
    EXPECT_TRUE(cap->ActiveSelf()) << "models are only ever switched on";
}

TEST_F(PlayerTest, TheFormalOutfitComesFromItsCatalogueAndStaysOn) {
    // Both outfits are equipped on the one shared material. "Gown" occurs in the formal records
    // alone, so seeing it rules out the informal outfit as well as the shop's dress list.
    teacher->SetEquippedInformal(1);
    teacher->SetEquippedFormal(1);
    game::SavedData::SetFormal(1);
    teacher->ApplySelectedTextures();
    EXPECT_EQ(MainTex(dress), "Gown") << "the informal outfit does not paint over it";
}

TEST_F(PlayerTest, ASavedIndexOutsideTheCatalogueIsReportedAndTheDefaultWorn) {
    // Starts from a texture that is no outfit, so "Jeans" can only come from falling back to item
    // 0.
    dress->SetTexture("_MainTex", Tex("Gold"));
    teacher->SetEquippedInformal(7);
    teacher->ApplySelectedTextures();
    EXPECT_EQ(MainTex(dress), "Jeans");
    EXPECT_TRUE(hr::Log::Contains("saved Informal item 7 is not in the catalogue"));

    // Negative indices fall back in the same way, this time to item 0 of the formal records.
    teacher->SetEquippedFormal(-2);
    game::SavedData::SetFormal(1);
    teacher->ApplySelectedTextures();
    EXPECT_EQ(MainTex(dress), "Suit");
}

TEST_F(PlayerTest, TheShopPathWearsTheShopsChoices) {
    // With nothing saved, each index reads as 0: the materials are painted from the head of each
    // list, but the models stay off.
    teacher->ApplyTexturesAndImpleteMent();
    EXPECT_EQ(MainTex(dress), "Jeans");
    EXPECT_EQ(MainTex(glassesMaterial), "Gold");
    EXPECT_EQ(MainTex(capMaterial), "Wool");
    EXPECT_FALSE(glasses->ActiveSelf());
    EXPECT_FALSE(cap->ActiveSelf());

    // The shop's choices are stored under keys without the character's name. The first three pick
    // textures; "Glasses" and "LediesCap" decide whether the models appear.
    store().SetInt("DressKeys", 2);
    store().SetInt("GlassesKey", 1);
    store().SetInt("LediesCapKey", 1);
    store().SetInt("Glasses", 1);
    store().SetInt("LesdiesCap", 1);  // the customization cap's flag, not the shop's
    teacher->ApplyTexturesAndImpleteMent();
    EXPECT_EQ(MainTex(dress), "Suit");
    EXPECT_EQ(MainTex(glassesMaterial), "Red");
    // The cap's material is painted even while its model is switched off.
    EXPECT_EQ(MainTex(capMaterial), "Red");
    EXPECT_TRUE(glasses->ActiveSelf());
    EXPECT_FALSE(cap->ActiveSelf());
    store().SetInt("LediesCap", 1);
    teacher->ApplyTexturesAndImpleteMent();
    EXPECT_TRUE(cap->ActiveSelf());
}

TEST_F(PlayerTest, AShopIndexOutsideItsTexturesIsReportedAndTextureZeroWorn) {
    // Three textures allow indices 0 to 2, so 3 is just past the end and -1 just before the start.
    // Each falls back on its own.
    store().SetInt("DressKeys", 3);
    store().SetInt("GlassesKey", -1);
    teacher->ApplyTexturesAndImpleteMent();
    EXPECT_EQ(MainTex(dress), "Jeans");
    EXPECT_EQ(MainTex(glassesMaterial), "Gold");
    EXPECT_TRUE(hr::Log::Contains("saved DressKeys 3 is not among the 3 textures"));
    EXPECT_TRUE(hr::Log::Contains("saved GlassesKey -1"));
}

}  // namespace
