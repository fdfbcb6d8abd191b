// WatchVideo: the one way to ask for a rewarded video. The caller hands over two callbacks; the
// watched one runs (on the main thread) when the SDK reports the reward earned, the not-watched one
// at once when no video is ready. A video closed early or failing to show runs neither.
//
// Only the latest pair is held: each request replaces both, so the reward of a video still on screen
// runs the newer request's watched callback. Neither is cleared after use.
#pragma once

#include <functional>

#include "engine/core/Handle.h"

namespace game {

using VideoWatchedCallback = std::function<void()>;
using VideoNotWatchedCallback = std::function<void()>;

class WatchVideo {
public:
    WatchVideo() = delete;

    // Stores both callbacks, then shows a video; returns at once.
    static void WatchRewardedVideo(VideoWatchedCallback watched, VideoNotWatchedCallback notWatched);
    // The same for a component's own handlers: each outcome runs on `owner` if it still lives then
    // (a reward can arrive after its screen is gone).
    template <class T>
    static void WatchRewardedVideo(T* owner, void (T::*watched)(), void (T::*notWatched)()) {
        hr::Ref<T> self = owner;
        WatchRewardedVideo(
            [self, watched] {
                if (T* o = self.Get()) (o->*watched)();
            },
            [self, notWatched] {
                if (T* o = self.Get()) (o->*notWatched)();
            });
    }
    // Shows the ready rewarded video; with none ready, starts a load for next time (through
    // AdsManager), reports not watched and logs it.
    static void ShowRewardedInterstitialAd();
    // Run the stored callbacks, when there are any.
    static void VideoWatched();
    static void VideoNotWatched();

private:
    static VideoWatchedCallback currentVideoWatchedCallback_;
    static VideoNotWatchedCallback currentVideoNotWatchedCallback_;
};

}  // namespace game
