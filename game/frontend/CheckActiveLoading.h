// CheckActiveLoading: put in a scene that can be reached through a scene-changing AdLoad overlay; when
// it starts it hides the overlay that stayed up across the change.
//
// Hides `LoadingCanvas` when set, else the overlay's first child (its canvas); does nothing when there
// is no overlay.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class CheckActiveLoading : public hr::Component {
public:
    hr::Ref<hr::GameObject> LoadingCanvas;  // optional

    void Start() override;
};

}  // namespace game
