// Marks an object and everything below it for the navigation mesh build: with `ignoreFromBuild` its
// boxes are left out of the mesh (door leaves and other things that move or open).
#pragma once

#include "engine/core/Component.h"

namespace hr {

class NavMeshModifier : public Component {
public:
    bool ignoreFromBuild = true;
};

}  // namespace hr
