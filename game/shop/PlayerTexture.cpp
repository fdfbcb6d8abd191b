/*
 * Finds at start the mesh renderer under the list entry that the garage's static ID names, then
 * writes a texture for that index into the renderer's material on each frame O or T is held. Both
 * operations end in Paint, which checks ID against the list it was handed, since the lists may
 * differ in length.
 */
#include "game/shop/PlayerTexture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/serial/Registry.h"
#include "game/shop/PlayerTextureCustomization.h"

namespace game {
namespace {

const hr::TypeRegistration<PlayerTexture> kPlayerTexture(
    "PlayerTexture", [](hr::TypeBuilder<PlayerTexture>& t) {
        t.Field("Player_", &PlayerTexture::Player_);
        t.Field("tex1", &PlayerTexture::tex1);
        t.Field("tex2", &PlayerTexture::tex2);
        t.Field("rend", &PlayerTexture::rend);
        t.Operation("Texture1", &PlayerTexture::Texture1);
        t.Operation("Texture2", &PlayerTexture::Texture2);
    });

}  // namespace

void PlayerTexture::Start() {
    const int id = PlayerTextureCustomization::ID;
    hr::GameObject* vehicle = id >= 0 && id < static_cast<int>(Player_.size())
                                  ? Player_[static_cast<std::size_t>(id)].Get()
                                  : nullptr;
    rend = vehicle ? vehicle->GetComponentInChildren<hr::MeshRenderer>(true) : nullptr;
    // The component goes on without a renderer; Paint then returns early and the keys do nothing.
    if (!rend)
        hr::Log::Errorf("{}: PlayerTexture has no renderer for vehicle {} ({} listed)",
                        GetGameObject().Path(), id, Player_.size());
}

void PlayerTexture::Update() {
    if (hr::Input::GetKey(hr::KeyCode::O)) Texture1();
    // With both keys held, this later call wins and the tex2 entry stays on.
    if (hr::Input::GetKey(hr::KeyCode::T)) Texture2();
}

void PlayerTexture::Texture1() {
    Paint(tex1, "tex1");
}

void PlayerTexture::Texture2() {
    Paint(tex2, "tex2");
}

void PlayerTexture::Paint(const std::vector<const hr::Texture*>& textures, const char* name) {
    hr::MeshRenderer* renderer = rend.Get();
    const int id = PlayerTextureCustomization::ID;
    if (!renderer || !renderer->material) return;
    // With ID 2 and two entries, 2 >= 2 is refused and the current paint stays.
    if (id < 0 || id >= static_cast<int>(textures.size())) {
        hr::Log::Errorf("{}: PlayerTexture has no {} for vehicle {}", GetGameObject().Path(), name, id);
        return;
    }
    renderer->material->SetTexture("_MainTex", textures[static_cast<std::size_t>(id)]);
}

}  // namespace game
