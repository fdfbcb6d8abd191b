// DemoRewardButton: asks for a rewarded video and pays coins when it is watched — the demo of the
// advertising layer from a scene button through the rewarded-video facade to saved coins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace demo {

class DemoRewardButton : public hr::Component {
public:
    int reward = 100;          // coins paid into "TotalCoins" for a watched video
    hr::Ref<hr::Text> result;  // what became of the last request

    // Bound to the button: one request through WatchVideo.
    void Watch();
};

}  // namespace demo
