/*
 * Stores assets by name and material properties by key. An Add call creates an asset or returns
 * the one already under that name, so pointers handed out earlier stay good. The getters fall back
 * to a default when a property is missing or holds another type.
 */
#include "engine/core/Assets.h"

namespace hr {

const Texture* Material::GetTexture(std::string_view property) const {
    auto it = properties.find(property);
    if (it == properties.end()) return nullptr;
    auto* t = std::get_if<const Texture*>(&it->second);
    return t ? *t : nullptr;
}

void Material::SetTexture(std::string_view property, const Texture* texture) {
    // Replaces a value of any type: if the property held a colour, GetColor now gives white.
    properties.insert_or_assign(std::string(property), MaterialValue(texture));
}

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = properties.find(property);
    if (it == properties.end()) return glm::vec4(1.0f);
    auto* c = std::get_if<glm::vec4>(&it->second);
    return c ? *c : glm::vec4(1.0f);
}

void Material::SetColor(std::string_view property, glm::vec4 color) {
    properties.insert_or_assign(std::string(property), MaterialValue(color));
}

Texture* AssetDatabase::AddTexture(std::string name) {
    auto& slot = textures_[name];
    if (!slot) slot = std::make_unique<Texture>(Texture{name});
    return slot.get();
}

Sprite* AssetDatabase::AddSprite(std::string name, std::string texture) {
    auto& slot = sprites_[name];
    // For an existing sprite the `texture` argument is ignored.
    if (!slot) slot = std::make_unique<Sprite>(Sprite{name, std::move(texture)});
    return slot.get();
}

AudioClip* AssetDatabase::AddClip(std::string name, float length) {
    auto& slot = clips_[name];
    if (!slot) slot = std::make_unique<AudioClip>(AudioClip{name, length});
    // Also updates an existing clip: adding one name with length 1, then 2, leaves one clip of
    // length 2.
    slot->length = length;
    return slot.get();
}

Material* AssetDatabase::AddMaterial(std::string name) {
    auto& slot = materials_[name];
    if (!slot) slot = std::make_unique<Material>(Material{name, {}});
    return slot.get();
}

AssetDatabase& AssetDatabase::Of(Engine& engine) {
    if (auto* db = engine.Module<AssetDatabase>()) return *db;
    return engine.AddModule<AssetDatabase>();
}

}  // namespace hr
