/*
 * Turns one press into a rewarded-video request and writes its outcome to the result text. The
 * callbacks carry a handle instead of a plain pointer, because the component may be gone when the
 * video ends.
 */
#include "examples/demo/DemoRewardButton.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/ads/WatchVideo.h"
#include "game/data/SavedData.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoRewardButton> kDemoRewardButton("DemoRewardButton", [](auto& t) {
    t.Field("reward", &DemoRewardButton::reward);
    t.Field("result", &DemoRewardButton::result);
    t.Operation("Watch", &DemoRewardButton::Watch);
});

}  // namespace

void DemoRewardButton::Watch() {
    hr::Ref<DemoRewardButton> self(this);
    auto show = [self](const char* text) {
        if (DemoRewardButton* me = self.Get(); me && me->result) me->result->SetText(text);
    };
    game::WatchVideo::WatchRewardedVideo(
        [self, show] {
            // The reward is read from the component when the video ends, not when the button was
            // pressed.
            DemoRewardButton* me = self.Get();
            if (!me) return;
            // Success is announced only after the coins are stored; a refusal is logged and shown
            // instead.
            if (!game::SavedData::AddCoins(me->reward)) {
                hr::Log::Errorf("demo: video watched, but the {} coins were not stored", me->reward);
                show("The reward could not be saved");
                return;
            }
            hr::Log::Infof("demo: video watched, {} coins paid", me->reward);
            show("Reward earned");
        },
        [show] {
            hr::Log::Info("demo: no video to watch");
            show("Video not available!");
        });
}

}  // namespace demo
