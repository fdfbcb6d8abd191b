/*
 * Keeps a character's ownership and equipped items in the key-value store and paints its materials
 * from them. Per-character keys are playerName plus a suffix, and nothing is cached, so each read
 * sees the latest saved value. There are two separate ways to dress: ApplySelectedTextures works
 * from the TextureUpgrade catalogues and the SavedData flags, ApplyTexturesAndImpleteMent from
 * plain texture lists and keys without the name. Both replace an index outside their list by 0
 * when painting, not when saving.
 */
#include "game/player/Player.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"

namespace game {
namespace {

// Registered ahead of Player, whose four catalogues are lists of this record.
const hr::TypeRegistration<TextureUpgrade> kTextureUpgrade("TextureUpgrade", [](auto& t) {
    t.Field("material", &TextureUpgrade::material);
    t.Field("texture", &TextureUpgrade::texture);
    t.Field("color", &TextureUpgrade::color);
    t.Field("price", &TextureUpgrade::price);
});

const hr::TypeRegistration<Player> kPlayer("Player", [](hr::TypeBuilder<Player>& t) {
    t.Field("isFree", &Player::isFree);
    t.Field("playerPrice", &Player::playerPrice);
    t.Field("playerName", &Player::playerName);
    t.Field("informals", &Player::informals);
    t.Field("formals", &Player::formals);
    t.Field("Glasses", &Player::Glasses);
    t.Field("LediesCap", &Player::LediesCap);
    t.Field("DressMaterial", &Player::DressMaterial);
    t.Field("LediesCapMaterial", &Player::LediesCapMaterial);
    t.Field("GlassesMaterial", &Player::GlassesMaterial);
    t.Field("DressTextures", &Player::DressTextures);
    t.Field("LediesCapTextures", &Player::LediesCapTextures);
    t.Field("GlassesTextures", &Player::GlassesTextures);
    t.Field("GlassesModel", &Player::GlassesModel);
    t.Field("CapModel", &Player::CapModel);
    t.Operation("SetIsUnlocked", &Player::SetIsUnlocked);
    t.Operation("SetEquippedInformal", &Player::SetEquippedInformal);
    t.Operation("SetEquippedFormal", &Player::SetEquippedFormal);
    t.Operation("SetEquippedGlasses", &Player::SetEquippedGlasses);
    t.Operation("SetEquippedLediesCap", &Player::SetEquippedLediesCap);
    t.Operation("ApplySelectedTextures", &Player::ApplySelectedTextures);
    t.Operation("ApplyTexturesAndImpleteMent", &Player::ApplyTexturesAndImpleteMent);
});

// Property names passed to the materials; they have to match what the shaders call their main
// texture and colour.
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kColor = "_Color";

// Static operations have no component to reach the store through: they use the running engine's.
void StoreInt(const std::string& key, int value, const char* operation) {
    if (hr::Engine* engine = hr::Engine::Current())
        engine->Store().SetInt(key, value);
    else
        hr::Log::Errorf("Player.{}: no engine is running; '{}' is not stored", operation, key);
}

// Accepts an unset model, so a character without glasses or a cap needs no special case. It only
// ever activates; nothing here hides a model again.
void Show(const hr::Ref<hr::GameObject>& model) {
    if (hr::GameObject* o = model.Get()) o->SetActive(true);
}

}  // namespace

// These names are part of the saved keys for bought items, so changing one would cut players off
// from what they already own. A value outside the enumerators comes back as its number, which
// keeps log messages readable.
std::string TextureTypeName(TextureType type) {
    switch (type) {
        case TextureType::Informal:
            return "Informal";
        case TextureType::Formal:
            return "Formal";
        case TextureType::Glasses:
            return "Glasses";
        case TextureType::LediesCap:
            return "LediesCap";
        case TextureType::None:
            return "None";
    }
    return std::to_string(static_cast<int>(type));
}

// A key never written reads as 0, which means not unlocked for the ownership keys and item 0 for
// the equipped ones. Changing playerName changes every key built here.
int Player::GetInt(const std::string& suffix) const {
    return GetEngine().Store().GetInt(playerName + suffix, 0);
}

void Player::SetInt(const std::string& suffix, int value) {
    GetEngine().Store().SetInt(playerName + suffix, value);
}

// isFree wins over the store: a free character stays unlocked even after SetIsUnlocked(false).
bool Player::IsUnlocked() const {
    return GetInt("_Unlocked") == 1 || isFree;
}

void Player::SetIsUnlocked(bool unlocked) {
    SetInt("_Unlocked", unlocked ? 1 : 0);
}

// Writes the same key that IsUnlocked reads, but for a character given by name, so no Player
// component has to exist for it.
void Player::UnlockPlayer(const std::string& playerName) {
    StoreInt(playerName + "_Unlocked", 1, "UnlockPlayer");
}

int Player::EquippedInformal() const {
    return GetInt("_EquippedInformal");
}
// Like the other equipped setters, this stores the index unchecked; WearableIndex tests it against
// the catalogue when the item is painted.
void Player::SetEquippedInformal(int index) {
    SetInt("_EquippedInformal", index);
}
int Player::EquippedFormal() const {
    return GetInt("_EquippedFormal");
}
void Player::SetEquippedFormal(int index) {
    SetInt("_EquippedFormal", index);
}
int Player::EquippedGlasses() const {
    return GetInt("_EquippedGlasses");
}
void Player::SetEquippedGlasses(int index) {
    SetInt("_EquippedGlasses", index);
}
int Player::EquippedLediesCap() const {
    return GetInt("_EquippedLediesCap");
}
void Player::SetEquippedLediesCap(int index) {
    SetInt("_EquippedLediesCap", index);
}

// The key has no separators: for a playerName of "Amy", Formal item 3 is stored as "AmyFormal3".
// IsTextureUnlocked and UnlockAllCustomization build it the same way, so the three must change
// together.
void Player::BuyTexture(TextureType textureType, int textureIndex) {
    SetInt(TextureTypeName(textureType) + std::to_string(textureIndex), 1);
}

// Item 0 is owned without being bought, which fits the equipped index of 0 that a new character
// starts with.
bool Player::IsTextureUnlocked(TextureType textureType, int textureIndex) const {
    return textureIndex == 0 || GetInt(TextureTypeName(textureType) + std::to_string(textureIndex)) == 1;
}

// More than a read: asking for Glasses or LediesCap also sets that item's SavedData flag to 1, and
// ApplySelectedTextures then shows the model. Use EquippedGlasses or EquippedLediesCap to read the
// index without that effect.
int Player::EquippedTextureIndex(TextureType textureType) {
    switch (textureType) {
        case TextureType::Informal:
            return EquippedInformal();
        case TextureType::Formal:
            return EquippedFormal();
        case TextureType::Glasses:
            SavedData::SetGlasses(1);
            return EquippedGlasses();
        case TextureType::LediesCap:
            SavedData::SetLesdiesCap(1);
            return EquippedLediesCap();
        case TextureType::None:
            return 0;
    }
    return 0;
}

// Null means there is no list for the type, which differs from an existing but empty list;
// TextureLength turns both into 0.
const std::vector<TextureUpgrade>* Player::Catalogue(TextureType type) const {
    switch (type) {
        case TextureType::Informal:
            return &informals;
        case TextureType::Formal:
            return &formals;
        case TextureType::Glasses:
            return &Glasses;
        case TextureType::LediesCap:
            return &LediesCap;
        case TextureType::None:
            return nullptr;
    }
    return nullptr;
}

// None gives null without a message, as it stands for no item; an unknown type or an index out of
// range is logged. The result points into the catalogue, so it must not be kept across a change to
// that list.
const TextureUpgrade* Player::GetTexture(TextureType textureType, int index) const {
    if (textureType == TextureType::None) return nullptr;
    const std::vector<TextureUpgrade>* list = Catalogue(textureType);
    if (!list) {
        hr::Log::Error("Undefined type: " + TextureTypeName(textureType));
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(list->size())) {
        hr::Log::Errorf("{}: Player has no {} item {} (the catalogue holds {})", GetGameObject().Path(),
                        TextureTypeName(textureType), index, list->size());
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(index)];
}

// A missing record also gives 0, so a price of 0 does not prove that the item exists.
int Player::GetTexturePrice(TextureType textureType, int textureIndex) const {
    const TextureUpgrade* record = GetTexture(textureType, textureIndex);
    return record ? record->price : 0;
}

int Player::TextureLength(TextureType textureType) const {
    const std::vector<TextureUpgrade>* list = Catalogue(textureType);
    return list ? static_cast<int>(list->size()) : 0;
}

// Paints the record's own material, so whatever else uses that material changes with it. A missing
// record returns quietly because GetTexture has dealt with it already.
void Player::ApplyTextureOrColor(TextureType textureType, int textureIndex) {
    const TextureUpgrade* record = GetTexture(textureType, textureIndex);
    if (!record) return;
    if (!record->material) {
        hr::Log::Errorf("{}: Player's {} item {} names no material; nothing is painted",
                        GetGameObject().Path(), TextureTypeName(textureType), textureIndex);
        return;
    }
    // A texture takes precedence; the colour is used only by records that have none.
    if (record->texture)
        record->material->SetTexture(kMainTex, record->texture);
    else
        record->material->SetColor(kColor, record->color);
}

// A saved 5 in a catalogue of 3 is logged and becomes 0, while the stored value stays 5. For an
// empty catalogue 0 is returned without a message, so callers check the length before they paint.
int Player::WearableIndex(TextureType type, int saved) const {
    int length = TextureLength(type);
    if (saved >= 0 && saved < length) return saved;
    if (length > 0)
        hr::Log::Errorf("{}: saved {} item {} is not in the catalogue of {}; the default is worn",
                        GetGameObject().Path(), TextureTypeName(type), saved, length);
    return 0;
}

void Player::ApplySelectedTextures() {
    bool formalWorn = false;
    if (SavedData::Formal() == 1 && TextureLength(TextureType::Formal) > 0) {
        ApplyTextureOrColor(TextureType::Formal, WearableIndex(TextureType::Formal, EquippedFormal()));
        // Set only when there was a formal item to paint: a raised Formal flag with an empty list
        // does not count as wearing one.
        formalWorn = true;
    }
    if (SavedData::Glasses() == 1) {
        // The model is shown even if the catalogue is empty; it then keeps the look its material
        // already has.
        Show(GlassesModel);
        if (TextureLength(TextureType::Glasses) > 0)
            ApplyTextureOrColor(TextureType::Glasses, WearableIndex(TextureType::Glasses, EquippedGlasses()));
    }
    if (SavedData::LesdiesCap() == 1) {
        Show(CapModel);
        if (TextureLength(TextureType::LediesCap) > 0)
            ApplyTextureOrColor(TextureType::LediesCap,
                                WearableIndex(TextureType::LediesCap, EquippedLediesCap()));
    } else if (!formalWorn && TextureLength(TextureType::Informal) > 0) {
        ApplyTextureOrColor(TextureType::Informal, WearableIndex(TextureType::Informal, EquippedInformal()));
    }
}

// The keys used here carry no playerName, so every character shares one saved choice of dress, cap
// and glasses. Each index is checked against this character's own lists, which may be shorter than
// those it was saved for.
void Player::ApplyTexturesAndImpleteMent() {
    hr::KeyValueStore& store = GetEngine().Store();
    // Paints `material` with the texture at the saved index; an index the list does not hold is
    // reported and texture 0 worn instead.
    auto paint = [&](hr::Material* material, const char* materialName,
                     const std::vector<const hr::Texture*>& textures, const char* key) {
        // An empty list means the character has nothing of this kind to paint, so it is passed
        // over before the index or the material can cause a message.
        if (textures.empty()) return;
        int saved = store.GetInt(key, 0);
        // Kept apart from saved so that the message can name the stored number: with 4 textures, a
        // saved 7 is logged as 7 and painted as 0.
        int index = saved;
        if (index < 0 || index >= static_cast<int>(textures.size())) {
            hr::Log::Errorf("{}: saved {} {} is not among the {} textures; texture 0 is worn",
                            GetGameObject().Path(), key, saved, textures.size());
            index = 0;
        }
        if (!material) {
            hr::Log::Errorf("{}: Player has no {}; the {} texture is not applied", GetGameObject().Path(),
                            materialName, key);
            return;
        }
        material->SetTexture(kMainTex, textures[static_cast<std::size_t>(index)]);
    };
    paint(DressMaterial, "DressMaterial", DressTextures, "DressKeys");
    // The flags decide only whether the models are shown; the cap and glasses materials are
    // painted below whatever the flags say.
    if (store.GetInt("Glasses", 0) == 1) Show(GlassesModel);
    if (store.GetInt("LediesCap", 0) == 1) Show(CapModel);
    paint(LediesCapMaterial, "LediesCapMaterial", LediesCapTextures, "LediesCapKey");
    paint(GlassesMaterial, "GlassesMaterial", GlassesTextures, "GlassesKey");
}

// Covers items 0 to totalTextures - 1 under the keys that BuyTexture writes; a total of 0 or less
// stores nothing. The caller gives the count because a static method has no catalogue to measure.
void Player::UnlockAllCustomization(const std::string& playerName, TextureType textureType,
                                    int totalTextures) {
    for (int i = 0; i < totalTextures; ++i)
        StoreInt(playerName + TextureTypeName(textureType) + std::to_string(i), 1, "UnlockAllCustomization");
}

// The values are read from the store at the time of the dump, so equipped indices appear as saved,
// before WearableIndex corrects them.
void Player::DumpRuntime(nlohmann::json& out) const {
    out["IsUnlocked"] = IsUnlocked();
    out["EquippedInformal"] = EquippedInformal();
    out["EquippedFormal"] = EquippedFormal();
    out["EquippedGlasses"] = EquippedGlasses();
    out["EquippedLediesCap"] = EquippedLediesCap();
}

}  // namespace game
