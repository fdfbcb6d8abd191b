// Tutorial: an in-level tutorial of steps, each a picture, an arrow and a text shown one after another,
// then its OK button. OK moves to the next step; on the last step it hands over to the level
// instruction of the level flow controller.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

// One step's objects, shown in this order.
struct Ttutorial {
    hr::Ref<hr::GameObject> Image;
    hr::Ref<hr::GameObject> Arrow;
    hr::Ref<hr::GameObject> Text_;
};

class Tutorial : public hr::Component {
public:
    std::vector<Ttutorial> tt;
    hr::Ref<hr::GameObject> OkButton;

    int counter = 0;  // the current step (run time)

    // The OK button.
    void chaloOk();

    void Start() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    // 0.5 s, the picture; 0.5 s, the arrow; 0.5 s, the text; 2 s, the OK button.
    hr::Task ShowStep(int step);
};

}  // namespace game
