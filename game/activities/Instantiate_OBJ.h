// Instantiate_OBJ: a chair placeholder of musical chairs. When it starts it makes a copy of its
// template at its own place (the round's chair), which DestroyThis removes again at the round's end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class Instantiate_OBJ : public hr::Component {
public:
    hr::Ref<hr::GameObject> Obj;     // the template; may be kept inactive in the scene
    hr::Ref<hr::GameObject> NewObj;  // the copy made
    float Scale = 0.0f;              // not used

    void DestroyThis();

    void Start() override;
};

}  // namespace game
