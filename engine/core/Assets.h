// Named assets shared by scenes: sprites, textures, materials and audio clips.
//
// The content's asset list defines them; scene fields refer to them by name. They live as long as the
// engine, so components hold plain non-owning pointers to them. Materials are mutable and shared:
// changing a property of one changes it for every renderer that uses it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace hr {

struct Texture {
    std::string name;
};

struct Sprite {
    std::string name;
    std::string texture;  // the texture it cuts from, for display
};

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};

// A named property of a material: a texture ("_MainTex"), a colour ("_Color") or a number.
using MaterialValue = std::variant<float, glm::vec4, const Texture*>;

struct Material {
    std::string name;
    std::map<std::string, MaterialValue, std::less<>> properties;

    const Texture* GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, const Texture* texture);
    glm::vec4 GetColor(std::string_view property) const;  // white when unset
    void SetColor(std::string_view property, glm::vec4 color);
};

// The engine's asset table; added by the content loader, or by tests that make assets in code.
class AssetDatabase : public EngineModule {
public:
    Texture* AddTexture(std::string name);
    Sprite* AddSprite(std::string name, std::string texture = {});
    AudioClip* AddClip(std::string name, float length);
    Material* AddMaterial(std::string name);

    const Texture* FindTexture(std::string_view name) const { return Find(textures_, name); }
    const Sprite* FindSprite(std::string_view name) const { return Find(sprites_, name); }
    const AudioClip* FindClip(std::string_view name) const { return Find(clips_, name); }
    Material* FindMaterial(std::string_view name) const { return Find(materials_, name); }

    // The engine's database, created on first use.
    static AssetDatabase& Of(Engine& engine);

private:
    template <class T>
    static T* Find(const std::map<std::string, std::unique_ptr<T>, std::less<>>& map, std::string_view name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : it->second.get();
    }
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace hr
