/*
 * Moves the level's player to this object's pose once, at start, and brings the follow camera
 * round with it. Both are reached through the GameManager, so its player must be set by the time
 * Start runs.
 */
#include "game/level/PlacePlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"
#include "game/player/MainCamera.h"

namespace game {
namespace {

const hr::TypeRegistration<PlacePlayer> kPlacePlayer("PlacePlayer", [](auto&) {});

}  // namespace

void PlacePlayer::Start() {
    GameManager* gm = GameManager::Instance().Get();
    hr::GameObject* player = gm ? gm->player.Get() : nullptr;
    if (!player) {
        hr::Log::Errorf("PlacePlayer on '{}': there is no player to place", GetGameObject().Name());
        // Removes the component on failure too, so the jump is not tried again later.
        GetEngine().Destroy(this);
        return;
    }
    // The body is moved before the camera is turned, because the camera aligns itself with the
    // target's new facing.
    hr::Transform& body = player->GetTransform();
    body.SetPosition(GetTransform().Position());
    body.SetRotation(GetTransform().Rotation());
    // Left as it was, the camera would face her, with the new place behind it.
    if (hr::GameObject* camera = gm->mainCamera.Get())
        if (MainCamera* follow = camera->GetComponent<MainCamera>(); follow && follow->target.Get() == player)
            follow->LookAlongTarget();
    GetEngine().Destroy(this);
}

}  // namespace game
