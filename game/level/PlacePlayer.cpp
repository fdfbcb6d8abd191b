#include "game/level/PlacePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<PlacePlayer> kPlacePlayer("PlacePlayer", [](auto&) {});

}  // namespace

void PlacePlayer::Start() {
    hr::Transform& body = GameManager::Instance()->player->GetTransform();
    body.SetPosition(GetTransform().Position());
    body.SetRotation(GetTransform().Rotation());
    GetEngine().Destroy(this);
}

}  // namespace game
