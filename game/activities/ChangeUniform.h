// ChangeUniform: the uniform spot: the player walking in only switches its trigger off (the change
// itself is the clothes-change spot's work).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class GameManager;

class ChangeUniform : public hr::Component {
public:
    hr::Ref<GameManager> GM;
    hr::Ref<hr::GameObject> Next;      // not used
    hr::Ref<hr::GameObject> Particle;  // not used

    void OnTriggerEnter(hr::Collider& other) override;
};

}  // namespace game
