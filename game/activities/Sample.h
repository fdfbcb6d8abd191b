// Sample: for each chair, which of its candidates stands nearest (measured once, when it starts). It
// keeps the distances, the smallest and its candidate; nothing reads them yet.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// One chair and the candidates for it.
struct findPlayer {
    hr::Ref<hr::GameObject> chair;
    hr::Ref<hr::GameObject> finalp;  // the nearest candidate (the first of equal distances)
    float dmin = 0.0f;               // its distance
    std::vector<float> distance;     // to every candidate, in order
    std::vector<hr::Ref<hr::GameObject>> players;
    bool cselect = false;
};

class Sample : public hr::Component {
public:
    std::vector<findPlayer> fp;
    float tempdis = 0.0f;

    void Start() override;
};

}  // namespace game
