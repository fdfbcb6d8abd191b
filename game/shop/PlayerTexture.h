// PlayerTexture: swaps the paint of the garage's vehicle on show between two textures while the O or
// the T key is held. The textures are per vehicle (by the garage's shown index); the material is
// shared, so the vehicle on show takes the paint.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class PlayerTexture : public hr::Component {
public:
    std::vector<hr::Ref<hr::GameObject>> Player_;  // one per vehicle
    std::vector<const hr::Texture*> tex1;          // per vehicle
    std::vector<const hr::Texture*> tex2;          // per vehicle
    hr::Ref<hr::MeshRenderer> rend;                // the renderer painted, found when the component starts

    void Texture1();
    void Texture2();

    void Start() override;
    void Update() override;

private:
    // Puts entry ID of `textures` on the renderer's material as its main texture.
    void Paint(const std::vector<const hr::Texture*>& textures, const char* name);
};

}  // namespace game
