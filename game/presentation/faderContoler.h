// faderContoler: a level link that fades the screen in and out with a line of information and a
// sound over it (for example "The next morning..."), and may complete the level afterwards. It runs
// once when it starts; its object stays.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"

namespace game {

class faderContoler : public hr::Component {
public:
    const hr::AudioClip* audioClip = nullptr;  // played once with the information
    hr::Ref<hr::Text> FaderInfoText;           // shown over the overlay
    std::string FaderInfo;                     // its text
    bool levelComplete = false;                // complete the level at the end
    float FaderTime = 0.0f;                    // seconds the overlay is held fully up

    void Start() override;

private:
    hr::Task Run();
};

}  // namespace game
