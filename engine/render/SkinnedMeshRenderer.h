// SkinnedMeshRenderer: the material a character's skinned body mesh is drawn with (outfits swap it);
// headless runs only keep the choice, the desktop window draws it.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace hr {

class SkinnedMeshRenderer : public Component {
public:
    Material* material = nullptr;  // shared asset; none draws the mesh untextured
};

}  // namespace hr
