// Canvas: the root of a group of UI widgets, drawn over the 3D view by the desktop window.
//
// Headless runs only keep its settings; canvases with a higher sorting order are drawn on top.
#pragma once

#include "engine/core/Component.h"

namespace hr {

class Canvas : public Component {
public:
    int sortingOrder = 0;  // draw order among canvases; higher is on top

    void SetSortingOrder(int order) { sortingOrder = order; }
};

}  // namespace hr
