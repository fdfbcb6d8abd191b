// Player: the avatar of a playable character model — its catalogue of outfits and accessories, which
// of them are bought and equipped, and how they are put on the model.
//
// Two ways of dressing exist side by side:
//   - the catalogue path (ApplySelectedTextures): per-character saved keys, prefixed with playerName,
//     pick TextureUpgrade records that paint a material with a texture or a colour (character
//     customization, the formal-dress task of an action point);
//   - the shop path (ApplyTexturesAndImpleteMent): the global keys the outfit shop writes pick
//     textures for the dress, cap and glasses materials (level set-up, in-level dress purchase).
// All state lives in the key-value store; the component holds only scene settings. Materials are
// shared assets: what one character is dressed in shows on every object that uses that material.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// Kinds of catalogue item; the names are part of the saved keys.
enum class TextureType : int { Informal = 0, Formal = 1, Glasses = 2, LediesCap = 3, None = 4 };
// "Informal", "Formal", ...; a value outside the enumeration gives its number.
std::string TextureTypeName(TextureType type);

// One catalogue item: what it paints on which material, and what it costs.
struct TextureUpgrade {
    hr::Material* material = nullptr;      // the material it changes
    const hr::Texture* texture = nullptr;  // put into "_MainTex"; none paints `color` instead
    glm::vec4 color{1.0f};                 // put into "_Color" when there is no texture
    int price = 0;                         // coins
};

class Player : public hr::Component {
public:
    bool isFree = false;     // available without buying
    int playerPrice = 0;     // coins
    std::string playerName;  // prefix of every per-character key

    // Catalogue path; index 0 of each list is the default item. `formals` is indexed by
    // EquippedFormal, so the formal-dress task dresses a real outfit.
    std::vector<TextureUpgrade> informals;
    std::vector<TextureUpgrade> formals;
    std::vector<TextureUpgrade> Glasses;
    std::vector<TextureUpgrade> LediesCap;

    // Shop path: the materials the outfit shop paints and the textures it chooses from.
    hr::Material* DressMaterial = nullptr;
    hr::Material* LediesCapMaterial = nullptr;
    hr::Material* GlassesMaterial = nullptr;
    std::vector<const hr::Texture*> DressTextures;
    std::vector<const hr::Texture*> LediesCapTextures;
    std::vector<const hr::Texture*> GlassesTextures;

    hr::Ref<hr::GameObject> GlassesModel;  // inactive until the glasses are worn
    hr::Ref<hr::GameObject> CapModel;      // inactive until the cap is worn

    // --- operations -----------------------------------------------------------------------------
    int Price() const { return playerPrice; }
    const std::string& Name() const { return playerName; }

    // Bought or unlocked (name + "_Unlocked" reads 1), else isFree. Set stores 1 or 0 there.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool unlocked);
    // Stores 1 under that character's "_Unlocked" key.
    static void UnlockPlayer(const std::string& playerName);

    // Equipped index per type: name + "_EquippedInformal" and so on, 0 when never saved.
    int EquippedInformal() const;
    void SetEquippedInformal(int index);
    int EquippedFormal() const;
    void SetEquippedFormal(int index);
    int EquippedGlasses() const;
    void SetEquippedGlasses(int index);
    int EquippedLediesCap() const;
    void SetEquippedLediesCap(int index);

    // Stores 1 under the item's key: name + type name + index ("TeacherGlasses2").
    void BuyTexture(TextureType textureType, int textureIndex);
    // Index 0 always; otherwise whether the item's key reads 1.
    bool IsTextureUnlocked(TextureType textureType, int textureIndex) const;
    // The equipped index of that type. Asking for Glasses stores "Glasses" = 1 and for LediesCap
    // "LesdiesCap" = 1 (the accessory becomes worn); None gives 0.
    int EquippedTextureIndex(TextureType textureType);
    // The record at `index` of the type's catalogue; null for None, for an index outside the
    // catalogue (reported) and for a value outside the enumeration ("Undefined type: ").
    const TextureUpgrade* GetTexture(TextureType textureType, int index) const;
    // The record's price; 0 when there is no record.
    int GetTexturePrice(TextureType textureType, int textureIndex) const;
    // Length of the type's catalogue; 0 for None.
    int TextureLength(TextureType textureType) const;
    // Puts one record on its material: the texture into "_MainTex", else the colour into "_Color".
    void ApplyTextureOrColor(TextureType textureType, int textureIndex);
    // The catalogue path: the formal outfit when "Formal" is 1, the glasses when "Glasses" is 1, the
    // cap when "LesdiesCap" is 1, and otherwise the informal outfit — unless the formal outfit is on,
    // which the informal one must not paint over. Models are only ever switched on here.
    void ApplySelectedTextures();
    // The shop path: dress, cap and glasses textures from "DressKeys", "LediesCapKey" and
    // "GlassesKey"; the glasses and cap models shown when "Glasses" / "LediesCap" read 1.
    void ApplyTexturesAndImpleteMent();
    // Stores 1 under the item keys 0 .. totalTextures - 1 of that character and type.
    static void UnlockAllCustomization(const std::string& playerName, TextureType textureType,
                                       int totalTextures);

    // {"IsUnlocked", "EquippedInformal", "EquippedFormal", "EquippedGlasses", "EquippedLediesCap"}.
    void DumpRuntime(nlohmann::json& out) const override;

private:
    const std::vector<TextureUpgrade>* Catalogue(TextureType type) const;
    // A saved equipped index, or 0 (reported) when the catalogue has no such item.
    int WearableIndex(TextureType type, int saved) const;
    int GetInt(const std::string& suffix) const;
    void SetInt(const std::string& suffix, int value);
};

}  // namespace game
